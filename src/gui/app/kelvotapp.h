#pragma once

#include "gui/app/mainframe.h"

#include <QApplication>
#include <QTranslator>

#include <memory>

// Builds a main frame and runs its start-up; null when creation failed.
std::unique_ptr<CMainFrame> createMainFrame(DialogPrompts* prompts = nullptr,
                                            PortLister ports = listPresentPorts);

class CKelvotApp : public QApplication {
    Q_OBJECT
public:
    CKelvotApp(int& argc, char** argv);
    ~CKelvotApp() override;

    // Creates and shows the main window; false ends the program.
    bool InitInstance();

private:
    QTranslator m_qtTexts;
    std::unique_ptr<CMainFrame> m_frame;
};
