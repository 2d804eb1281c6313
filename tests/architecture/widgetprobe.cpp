// Compiled with the core library's settings, this must fail: the core has no
// widgets.
#include <QWidget>

QWidget* probe() {
    return nullptr;
}
