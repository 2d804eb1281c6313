#include "gui/app/kelvotapp.h"

#include "core/common/product.h"

#include <QLibraryInfo>
#include <QLocale>

std::unique_ptr<CMainFrame> createMainFrame(DialogPrompts* prompts, PortLister ports) {
    auto frame = std::make_unique<CMainFrame>(prompts, std::move(ports));
    frame->PreCreateWindow();
    if (frame->OnCreate() != 0)
        return nullptr;
    return frame;
}

CKelvotApp::CKelvotApp(int& argc, char** argv) : QApplication(argc, argv) {
    setOrganizationName(Product::organisation);
    setApplicationName(Product::name);
    setApplicationVersion(Product::version);
    // Qt's own texts (standard buttons, file dialogs, context menus) follow the system's
    // language; the program's own texts follow its language setting and are not Qt's.
    if (m_qtTexts.load(QLocale::system(), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&m_qtTexts);
}

CKelvotApp::~CKelvotApp() = default;

bool CKelvotApp::InitInstance() {
    m_frame = createMainFrame();
    if (!m_frame)
        return false;
    m_frame->show();
    return true;
}
