// Compiled with the window's settings, this must fail: the window reads the
// acquisition thread's state but raises its requests through Acquisition.
#include "gui/app/mainframe.h"

void probe(MainFrame& frame) {
    frame.acquisition().state().zeroAllRequest = true;
}
