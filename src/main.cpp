#include "gui/app/kelvotapp.h"

int main(int argc, char** argv) {
    CKelvotApp app(argc, argv);
    if (!app.InitInstance())
        return 0;
    return app.exec();
}
