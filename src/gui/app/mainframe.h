#pragma once

#include "core/device/acquisition.h"
#include "core/device/presentports.h"
#include "core/record/pointdocument.h"
#include "core/settings/settings.h"

#include <QMainWindow>

#include <memory>

class CKelvotView;
class DialogPrompts;
class PlotView;
class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QToolBar;
class ReadoutBar;
struct SettingChange;

// The main window. It creates the parts (the point document and its list
// view, the readout bar, the acquisition, the menus and bars), wires them
// together, routes every command id to the part that handles it, and runs
// the start-up and exit sequences. The rules live in those parts.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // `prompts` answers message boxes and dialogs; null means the real ones.
    // `ports` lists the serial ports present on the machine.
    explicit CMainFrame(DialogPrompts* prompts = nullptr, PortLister ports = listPresentPorts);
    ~CMainFrame() override;

    // Start-up and shutdown
    void PreCreateWindow();
    int OnCreate();
    void FitToReadoutBar();
    void ShutDown();

    // Every menu item, toolbar button, key and readout-bar button arrives here by its id.
    void OnCommand(int id);
    // Sets the check mark and the enabled state of a command's menu item.
    void UpdateCommandUI(QAction* action);
    void SetReadoutState(bool active);
    void ApplyLanguage();

    Settings& settings() { return m_settings; }
    Acquisition& acquisition() { return m_acquisition; }
    PointDocument& document() { return m_document; }
    CKelvotView* view() const { return m_view; }
    PlotView* plot() const { return m_plot; }
    ReadoutBar* readoutBar() const { return m_readoutBar; }
    const QString& startDir() const { return m_startDir; }
    QMenuBar* germanMenu() const { return m_germanMenu; }
    QMenuBar* englishMenu() const { return m_englishMenu; }
    QMenuBar* installedMenu() const { return m_installedMenu; }
    // The item of a command in the menu bar in force.
    QAction* commandAction(int id) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Start-up and shutdown
    void CreateReadoutBar();
    void CreatePlot();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateMenus();
    void CreateAccelerators();
    void WireDocument();
    void CaptureStartDir();
    bool LoadSettings();
    bool SaveSettings();
    bool OnClose();
    void RedrawIfPoints();

    // Menus
    QMenuBar* BuildMenuBar(Language language);
    void ConnectAction(QAction* action);
    void InstallMenuBar(QMenuBar* menuBar);
    void ListPresentPorts(QMenu* menu);

    // Commands
    void RunCommand(int id);
    void OnSettingChange(const SettingChange& change);
    void OnTakeValue();
    void OnZeroAxis(int axis);
    void OnPresentPort(int index);
    void OnAbout();
    void ShowAxisReadout(int axis, const QByteArray& text);
    void FlashDeleteIcon();
    void ShowPlot(bool show);
    void OnSavePlot(const QString& format);
    void UpdateLockIndicators(quint32 nativeModifiers);

    std::unique_ptr<DialogPrompts> m_ownPrompts;
    DialogPrompts& m_prompts;
    PortLister m_listPorts;
    // The ports present as the COM port popup last listed them.
    QList<PresentPort> m_presentPorts;
    Settings m_settings;
    Acquisition m_acquisition{m_settings};
    PointDocument m_document;

    CKelvotView* m_view = nullptr;
    ReadoutBar* m_readoutBar = nullptr;
    PlotView* m_plot = nullptr;
    QDockWidget* m_plotDock = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_lockPanes[3] = {};
    QMenuBar* m_germanMenu = nullptr;
    QMenuBar* m_englishMenu = nullptr;
    QMenuBar* m_installedMenu = nullptr;
    QStackedWidget* m_menuStack = nullptr;
    QString m_startDir;
    bool m_shown = false;
    bool m_shutDown = false;
};
