#pragma once

#include "core/common/product.h"
#include "core/device/acquisitionstate.h"
#include "core/record/pointlist.h"
#include "core/settings/settings.h"
#include "gui/common/userprompts.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>

class CKelvotView;
class CVexaThread;
class QAction;
class QDockWidget;
class QLabel;
class QMenuBar;
class QStackedWidget;
class QToolBar;
class ReadoutBar;

// The main window. It holds the point list, the current file and the
// readout bar, routes every command id to its handler and runs the start-up
// and exit sequences. The rules themselves live in plain classes elsewhere.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // `prompts` answers message boxes and dialogs; null means the real ones.
    explicit CMainFrame(UserPrompts* prompts = nullptr);
    ~CMainFrame() override;

    // Start-up and shutdown
    void PreCreateWindow();
    int OnCreate();
    void FitToReadoutBar();
    void OnTimer();
    void ShutDown();
    void OnAbout();

    // Readout bar
    void SetReadoutState(bool active);
    void OnZeroAxis(int axis);
    void OnZeroAll();

    // Acquisition
    bool StartAcquisition();
    // Stops the acquisition thread, waits for its end and takes in what it sent.
    void EndAcquisition();
    void OnSaveKeyPoint(const AxisTexts& valueTexts);
    void ShowAxisReadout(int axis, const QByteArray& text);

    // Point list
    void OnTakeValue();
    void AddPoint(const AxisTexts& valueTexts);
    void DeleteLastPoint();

    // Point list display
    void DrawPointList();
    void SetTopRow();
    void OnNavigate(int command);
    void OnVScroll(int action, int position);

    // Point files and file commands
    bool WritePointFile();
    void ReadPointFile();
    bool CheckHasData();
    bool ConfirmDiscard();
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnLastFile();
    void OnClose();
    QString TitleText() const;
    void UpdateTitle();
    void AddToRecentFileList(const QString& path);

    // Settings
    bool LoadSettings();
    bool SaveSettings();
    void OnPortCommand(int command);
    void OnBaudCommand(int command);
    void OnFormatCommand(int command);
    void OnAxesCommand(int command);
    void OnLanguageCommand(int command);
    void ApplyLanguage();

    // Command routing: every menu item, toolbar button, key and bar button.
    void OnCommand(int id);
    // Sets the check mark and enabled state of a command's menu item.
    void UpdateCommandUI(QAction* action);

    // State seen by the rest of the program and by tests.
    AcquisitionState& acquisition() { return m_acq; }
    Settings& settings() { return m_settings; }
    const PointList& points() const { return m_points; }
    bool modified() const { return m_modified; }
    int topRow() const { return m_topRow; }
    int pageSpan() const { return m_pageSpan; }
    int cachedPointCount() const { return m_cachedCount; }
    int holdCountdown() const { return m_holdCountdown; }
    bool holdTimerActive() const { return m_holdTimer.isActive(); }
    const QString& startDir() const { return m_startDir; }
    const QString& currentPath() const { return m_currentPath; }
    const QString& recentFile() const { return m_recentFile; }
    ReadoutBar* readoutBar() const { return m_readoutBar; }
    CKelvotView* view() const { return m_view; }
    QMenuBar* germanMenu() const { return m_germanMenu; }
    QMenuBar* englishMenu() const { return m_englishMenu; }
    QMenuBar* installedMenu() const { return m_installedMenu; }
    QAction* commandAction(int id) const;
    UserPrompts& prompts() { return *m_prompts; }
    bool acquisitionRunning() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void RunCommand(int id);
    void TakePendingPoints();
    bool CreateReadoutBar();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateMenus();
    void CreateAccelerators();
    void CaptureStartDir();
    void RedrawIfPoints();
    void UpdateLockIndicators(quint32 nativeModifiers);
    void ConnectAction(QAction* action);
    QMenuBar* BuildMenuBar(Language language);
    void InstallMenuBar(QMenuBar* menuBar);
    void UpdateSettingsCommandUI(QAction* action, int id);
    bool eventFilter(QObject* watched, QEvent* event) override;
    QString ProductName() const { return Product::name; }

    std::unique_ptr<UserPrompts> m_ownPrompts;
    UserPrompts* m_prompts;

    AcquisitionState m_acq;
    Settings m_settings;

    QString m_currentPath;
    ReadoutBar* m_readoutBar = nullptr;
    QDockWidget* m_readoutDock = nullptr;
    QMenuBar* m_germanMenu = nullptr;
    QMenuBar* m_englishMenu = nullptr;
    QMenuBar* m_installedMenu = nullptr;
    QStackedWidget* m_menuStack = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_lockPanes[3] = {};
    CKelvotView* m_view = nullptr;

    CVexaThread* m_thread = nullptr;
    int m_cachedCount = 0;
    int m_pageSpan = 0;
    int m_topRow = 0;
    bool m_modified = false;
    PointList m_points;
    QString m_startDir;
    QString m_recentFile;
    bool m_shutDown = false;
    bool m_deferPoints = false;
    QList<AxisTexts> m_pendingPoints;

    QTimer m_holdTimer;
    int m_holdCountdown = -1;
};
