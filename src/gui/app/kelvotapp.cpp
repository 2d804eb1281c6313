#include "gui/app/kelvotapp.h"

#include "core/common/product.h"

std::unique_ptr<CMainFrame> createMainFrame(DialogPrompts* prompts) {
    auto frame = std::make_unique<CMainFrame>(prompts);
    frame->PreCreateWindow();
    if (frame->OnCreate() != 0)
        return nullptr;
    return frame;
}

CKelvotApp::CKelvotApp(int& argc, char** argv) : QApplication(argc, argv) {
    setOrganizationName(Product::organisation);
    setApplicationName(Product::name);
    setApplicationVersion(Product::version);
}

CKelvotApp::~CKelvotApp() = default;

bool CKelvotApp::InitInstance() {
    m_frame = createMainFrame();
    if (!m_frame)
        return false;
    m_frame->show();
    return true;
}
