#pragma once

#include "core/common/terminationsignals.h"
#include "gui/app/mainframe.h"

#include <QApplication>
#include <QTranslator>

#include <memory>

// Builds a main frame and runs its start-up; null when creation failed.
std::unique_ptr<MainFrame> createMainFrame(DialogPrompts* prompts = nullptr,
                                           PortLister ports = listPresentPorts);

class KelvotApp : public QApplication {
    Q_OBJECT
  public:
    KelvotApp(int& argc, char** argv);
    ~KelvotApp() override;

    // Creates and shows the main window; false ends the program.
    bool showMainWindow();

  private:
    void endOnSignal();

    QTranslator m_qtTexts;
    TerminationSignals m_terminationSignals;
    std::unique_ptr<MainFrame> m_frame;
};
