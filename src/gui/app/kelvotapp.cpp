#include "gui/app/kelvotapp.h"

#include "core/common/product.h"

#include <QLibraryInfo>
#include <QLocale>

std::unique_ptr<MainFrame> createMainFrame(DialogPrompts* prompts, PortLister ports) {
    auto frame = std::make_unique<MainFrame>(prompts, std::move(ports));
    frame->setInitialGeometry();
    if (frame->startUp() != 0)
        return nullptr;
    return frame;
}

KelvotApp::KelvotApp(int& argc, char** argv) : QApplication(argc, argv) {
    setOrganizationName(Product::organisation);
    setApplicationName(Product::name);
    setApplicationVersion(Product::version);
    // Qt's own texts (standard buttons, file dialogs, context menus) follow the system's
    // language; the program's own texts follow its language setting and are not Qt's.
    if (m_qtTexts.load(QLocale::system(), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&m_qtTexts);
    connect(&m_terminationSignals, &TerminationSignals::received, this, &KelvotApp::endOnSignal);
}

// SIGTERM and SIGHUP end the program in order. Before the main window is
// made they can only arrive in the first-run setup, which then ends as if
// cancelled.
void KelvotApp::endOnSignal() {
    if (m_frame)
        m_frame->endWithoutQuestions();
    else
        exit(0);
}

KelvotApp::~KelvotApp() = default;

bool KelvotApp::showMainWindow() {
    m_frame = createMainFrame();
    if (!m_frame)
        return false;
    m_frame->show();
    return true;
}
