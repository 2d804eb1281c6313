/*
 * An answered command line ends the process with its own exit code, before KelvotApp is built.
 */
#include "gui/app/commandline.h"
#include "gui/app/kelvotapp.h"

int main(int argc, char** argv) {
    if (const auto answered = answerCommandLine(argc, argv))
        return *answered;
    KelvotApp app(argc, argv);
    if (!app.showMainWindow())
        return 0;
    return app.exec();
}
