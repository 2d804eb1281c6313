#include "gui/app/commandline.h"
#include "gui/app/kelvotapp.h"

int main(int argc, char** argv) {
    if (const auto answered = answerCommandLine(argc, argv))
        return *answered;
    CKelvotApp app(argc, argv);
    if (!app.InitInstance())
        return 0;
    return app.exec();
}
