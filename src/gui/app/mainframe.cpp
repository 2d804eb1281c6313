#include "gui/app/mainframe.h"

#include "core/common/commandids.h"
#include "core/common/recentfile.h"
#include "core/common/texts.h"
#include "core/device/vexathread.h"
#include "gui/app/aboutdlg.h"
#include "gui/app/accelerators.h"
#include "gui/app/menutable.h"
#include "gui/listview/kelvotview.h"
#include "gui/readout/readoutbar.h"
#include "gui/setup/kelvotsetup.h"

#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace {

// How long ShutDown waits for the acquisition thread; a read gives up after 250 ms.
constexpr int threadStopWaitMs = 3000;

QString promptStatusText(int id) {
    return statusPrompt(id).in(systemUiLanguage()).section('\n', 0, 0);
}

bool belongsTo(const QAction* action, const QObject* menuBar) {
    const QObject* p = action->parent();
    while (p && p != menuBar)
        p = p->parent();
    return p;
}

} // namespace

CMainFrame::CMainFrame(UserPrompts* prompts)
    : m_ownPrompts(prompts ? nullptr : std::make_unique<WidgetPrompts>()),
      m_prompts(prompts ? prompts : m_ownPrompts.get()) {
    m_holdTimer.setInterval(200);
    connect(&m_holdTimer, &QTimer::timeout, this, &CMainFrame::OnTimer);
    m_recentFile = loadRecentFile(); // kept from one run to the next
}

CMainFrame::~CMainFrame() {
    // The thread uses this frame's state; it must be gone before the state is.
    m_acq.stopRequested = true;
    if (m_thread)
        m_thread->wait();
    qApp->removeEventFilter(this);
}

void CMainFrame::PreCreateWindow() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int width = std::min(screen.width(), 780);
    const int height = std::min(screen.height(), 550);
    setGeometry(screen.x() + (screen.width() - width) / 2,
                screen.y() + (screen.height() - height) / 2, width, height);
}

int CMainFrame::OnCreate() {
    m_view = new CKelvotView(this);
    setCentralWidget(m_view);
    m_view->setFocus();
    connect(m_view, &CKelvotView::scrollRequested, this, &CMainFrame::OnVScroll);
    connect(m_view, &CKelvotView::resized, this, &CMainFrame::RedrawIfPoints);
    setWindowIcon(QIcon(":/icons/program.svg"));
    if (!CreateReadoutBar())
        return -1;
    SetReadoutState(false);
    CreateToolBar();
    CreateStatusBar();
    CreateMenus();
    CreateAccelerators();

    m_settings.language = userLocaleLanguage();
    CaptureStartDir();
    if (!LoadSettings()) {
        CKelvotSetup setup(m_settings, *m_prompts, this);
        if (m_prompts->execDialog(setup) != QDialog::Accepted)
            return -1; // ends without writing the settings file
        m_acq.reopenRequested = true;
    }
    OnFileNew();
    FitToReadoutBar();
    SetReadoutState(true);
    m_modified = false;
    ApplyLanguage();
    if (StartAcquisition())
        return 0;

    const bool german = m_settings.language == German;
    m_prompts->message(this,
                       german ? "Programm konnte nicht gestartet werden."
                              : "Program could not be started.",
                       german ? "Programmfehler!" : "Program error!", UserPrompts::Buttons::Ok,
                       UserPrompts::Icon::Error);
    OnClose();
    return -1;
}

bool CMainFrame::CreateReadoutBar() {
    m_readoutBar = new ReadoutBar;
    m_readoutDock = new QDockWidget(this);
    m_readoutDock->setObjectName("readoutBar");
    m_readoutDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_readoutDock->setTitleBarWidget(new QWidget(m_readoutDock)); // no title bar
    m_readoutDock->setWidget(m_readoutBar);
    addDockWidget(Qt::RightDockWidgetArea, m_readoutDock);
    connect(m_readoutBar, &ReadoutBar::command, this, &CMainFrame::OnCommand);
    connect(m_readoutBar, &ReadoutBar::statusPrompt, this, [this](const QString& text) {
        if (text.isEmpty())
            statusBar()->clearMessage();
        else
            statusBar()->showMessage(text);
    });
    return true;
}

void CMainFrame::CreateToolBar() {
    m_toolBar = addToolBar("toolbar");
    m_toolBar->setObjectName("toolbar");
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(16, 16));
    const struct {
        int id;
        QStyle::StandardPixmap icon;
    } buttons[] = {{Cmd::FileNew, QStyle::SP_FileIcon},
                   {Cmd::FileOpen, QStyle::SP_DialogOpenButton},
                   {Cmd::FileSave, QStyle::SP_DialogSaveButton},
                   {0, {}},
                   {Cmd::About, QStyle::SP_MessageBoxQuestion}};
    for (const auto& b : buttons) {
        if (!b.id) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = m_toolBar->addAction(style()->standardIcon(b.icon), QString());
        const QString prompt = statusPrompt(b.id).in(systemUiLanguage());
        action->setToolTip(prompt.section('\n', -1));
        ConnectAction(action);
        action->setData(b.id);
        action->setStatusTip(prompt.section('\n', 0, 0));
    }
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    const Language ui = systemUiLanguage();
    bar->addWidget(new QLabel(Bilingual{"Bereit", "Ready"}.in(ui)), 1);
    const char* const names[] = {"CAP", "NUM", "SCRL"};
    for (int i = 0; i < 3; ++i) {
        m_lockPanes[i] = new QLabel(names[i]);
        m_lockPanes[i]->setFrameShape(QFrame::Panel);
        m_lockPanes[i]->setFrameShadow(QFrame::Sunken);
        m_lockPanes[i]->setEnabled(false);
        bar->addPermanentWidget(m_lockPanes[i]);
    }
    // It shows texts but takes no mouse input.
    bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    qApp->installEventFilter(this);
}

void CMainFrame::CreateMenus() {
    m_germanMenu = BuildMenuBar(German);
    m_englishMenu = BuildMenuBar(English);
    m_menuStack = new QStackedWidget;
    m_menuStack->addWidget(m_germanMenu);
    m_menuStack->addWidget(m_englishMenu);
    for (QMenuBar* bar : {m_germanMenu, m_englishMenu})
        for (QMenu* menu : bar->findChildren<QMenu*>())
            for (QAction* action : menu->actions())
                UpdateCommandUI(action);
    // The frame has a menu bar from its creation on, as the window is fitted
    // with it; ApplyLanguage then shows the language's own.
    setMenuWidget(m_menuStack);
}

QMenuBar* CMainFrame::BuildMenuBar(Language language) {
    auto* bar = new QMenuBar;
    QList<QMenu*> open;
    for (const MenuEntry& e : menuTable()) {
        switch (e.kind) {
        case MenuEntry::Popup: {
            QMenu* menu = open.isEmpty() ? bar->addMenu(e.text.in(language))
                                         : open.last()->addMenu(e.text.in(language));
            connect(menu, &QMenu::aboutToShow, this, [this, menu] {
                for (QAction* action : menu->actions())
                    UpdateCommandUI(action);
            });
            open.append(menu);
            break;
        }
        case MenuEntry::EndPopup:
            open.removeLast();
            break;
        case MenuEntry::Separator:
            open.last()->addSeparator();
            break;
        case MenuEntry::Item: {
            QAction* action = open.last()->addAction(e.text.in(language));
            action->setData(e.id);
            action->setStatusTip(promptStatusText(e.id));
            ConnectAction(action);
            break;
        }
        }
    }
    return bar;
}

void CMainFrame::ConnectAction(QAction* action) {
    connect(action, &QAction::triggered, this, [this, action] { OnCommand(action->data().toInt()); });
}

void CMainFrame::InstallMenuBar(QMenuBar* menuBar) {
    m_menuStack->setCurrentWidget(menuBar);
    m_installedMenu = menuBar;
}

void CMainFrame::CreateAccelerators() {
    for (const Accelerator& a : acceleratorTable()) {
        auto* shortcut = new QShortcut(QKeySequence(a.key), this);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(true);
        connect(shortcut, &QShortcut::activated, this, [this, id = a.command] { OnCommand(id); });
    }
}

QAction* CMainFrame::commandAction(int id) const {
    QMenuBar* bar = m_installedMenu ? m_installedMenu : m_englishMenu;
    QList<QMenu*> menus = bar->findChildren<QMenu*>();
    for (QMenu* menu : menus)
        for (QAction* action : menu->actions())
            if (!action->menu() && !action->isSeparator() && action->data().toInt() == id)
                return action;
    return nullptr;
}

void CMainFrame::CaptureStartDir() {
    QString dir = QDir::currentPath();
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QDir::homePath();
    m_startDir = dir.endsWith('/') ? dir : dir + '/';
}

void CMainFrame::FitToReadoutBar() {
    // Lay the bars out now: the window is not shown yet.
    layout()->activate();
    const QWidget* group = m_readoutBar->control(ReadoutId::DeleteGroup);
    const QRect r(group->mapToGlobal(QPoint(0, 0)), group->size());
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    // A horizontal scroll bar's arrow is as wide as the bar is high.
    const int arrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Caption, borders and the menu bar: what lies outside the client area
    // of a window whose menu bar is drawn by the window system.
    const int nonClient = frame.height() - client.height() + menuWidget()->sizeHint().height();
    int width = r.x() + r.width() - frame.left() + arrow * 3 / 2;
    int height = r.y() + r.height() - frame.top() + nonClient;
    const QSize screenSize = screen()->geometry().size();
    if (height >= screenSize.height())
        height = screenSize.height() - 10;
    if (width >= screenSize.width())
        width = screenSize.width() - 10;
    resize(width - (frame.width() - client.width()), height - (frame.height() - client.height()));
    const QRect work = screen()->availableGeometry();
    const QSize fitted = frameGeometry().size();
    move(work.x() + (work.width() - fitted.width()) / 2,
         work.y() + (work.height() - fitted.height()) / 2);
}

void CMainFrame::OnTimer() {
    if (m_holdCountdown > 0) {
        --m_holdCountdown;
    } else if (m_holdCountdown == 0) {
        m_acq.holdRequested = false;
        m_holdCountdown = -1;
        m_holdTimer.stop();
    }
}

bool CMainFrame::StartAcquisition() {
    m_acq.holdRequested = true;
    m_acq.stopRequested = false;
    m_thread = new CVexaThread(m_acq, m_settings, this);
    connect(m_thread, &CVexaThread::readoutTextChanged, this, &CMainFrame::ShowAxisReadout);
    connect(m_thread, &CVexaThread::savePointReported, this, &CMainFrame::OnSaveKeyPoint);
    m_thread->start();
    m_holdCountdown = 1;
    m_holdTimer.start();
    return m_thread->isRunning() || m_thread->isFinished();
}

bool CMainFrame::acquisitionRunning() const { return m_thread && m_thread->isRunning(); }

void CMainFrame::ShowAxisReadout(int axis, const QByteArray& text) {
    if (!m_acq.stopRequested)
        m_readoutBar->setAxisText(axis, text);
}

void CMainFrame::ShutDown() {
    m_acq.stopRequested = true;
    m_acq.holdRequested = false;
    SaveSettings();
    m_holdTimer.stop();
    EndAcquisition();
    m_shutDown = true;
}

void CMainFrame::EndAcquisition() {
    m_acq.stopRequested = true; // before the hold ends: the thread opens no port then
    m_acq.holdRequested = false;
    // The thread closes its port as it ends, so waiting for it closes the port too.
    if (m_thread)
        m_thread->wait(QDeadlineTimer(threadStopWaitMs));
    // What it sent before it ended is delivered now, save-key points included.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!m_shutDown)
        OnClose();
    event->accept();
}

void CMainFrame::OnAbout() {
    CAboutDlg about(m_settings.language, this);
    m_prompts->execDialog(about);
}

void CMainFrame::RedrawIfPoints() {
    if (m_cachedCount > 0)
        DrawPointList();
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    RedrawIfPoints();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    RedrawIfPoints();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        RedrawIfPoints();
}

void CMainFrame::focusInEvent(QFocusEvent* event) {
    QMainWindow::focusInEvent(event);
    RedrawIfPoints();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // A menu bar in keyboard mode (after Alt) takes every key itself: there
    // Enter opens a menu and takes no point.
    if (event->type() == QEvent::ShortcutOverride && qobject_cast<QMenuBar*>(watched)) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        UpdateLockIndicators(static_cast<QKeyEvent*>(event)->nativeModifiers());
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::UpdateLockIndicators(quint32 nativeModifiers) {
    // Under X11 the key state carries the lock bits: Lock, Mod2 (Num Lock)
    // and, on most keymaps, Mod3 (Scroll Lock). Elsewhere they stay grey.
    if (QGuiApplication::platformName() != "xcb")
        return;
    const quint32 masks[] = {0x02, 0x10, 0x20};
    for (int i = 0; i < 3; ++i)
        m_lockPanes[i]->setEnabled(nativeModifiers & masks[i]);
}

void CMainFrame::OnCommand(int id) {
    // Save-key points that arrive while a command runs (its questions and
    // dialogs let queued calls through) wait for its end, so that a command
    // that replaces the list cannot drop them.
    const bool outermost = !m_deferPoints;
    m_deferPoints = true;
    RunCommand(id);
    if (outermost) {
        m_deferPoints = false;
        TakePendingPoints();
    }
}

void CMainFrame::OnSaveKeyPoint(const AxisTexts& valueTexts) {
    if (m_deferPoints)
        m_pendingPoints.append(valueTexts);
    else
        AddPoint(valueTexts);
}

void CMainFrame::TakePendingPoints() {
    for (const AxisTexts& texts : std::exchange(m_pendingPoints, {}))
        AddPoint(texts);
}

void CMainFrame::RunCommand(int id) {
    switch (id) {
    case Cmd::TakeValue: OnTakeValue(); break;
    case Cmd::ZeroX: OnZeroAxis(AxisX); break;
    case Cmd::ZeroY: OnZeroAxis(AxisY); break;
    case Cmd::ZeroZ: OnZeroAxis(AxisZ); break;
    case Cmd::ZeroW: OnZeroAxis(AxisW); break;
    case Cmd::ZeroAll: OnZeroAll(); break;
    case Cmd::DeleteLast: DeleteLastPoint(); break;
    case Cmd::LineDown:
    case Cmd::LineUp:
    case Cmd::PageDown:
    case Cmd::PageUp: OnNavigate(id); break;
    case Cmd::FileNew:
    case Cmd::StdFileNew: OnFileNew(); break;
    case Cmd::FileOpen:
    case Cmd::StdFileOpen: OnFileOpen(); break;
    case Cmd::FileSave:
    case Cmd::StdFileSave: OnFileSave(); break;
    case Cmd::FileSaveAs:
    case Cmd::StdFileSaveAs: OnFileSaveAs(); break;
    case Cmd::RecentFile: OnLastFile(); break;
    case Cmd::Quit: close(); break;
    case Cmd::About: OnAbout(); break;
    case Cmd::ViewToolbar: m_toolBar->setVisible(!m_toolBar->isVisible()); break;
    case Cmd::ViewStatusBar: statusBar()->setVisible(!statusBar()->isVisible()); break;
    case Cmd::Port1: case Cmd::Port2: case Cmd::Port3: case Cmd::Port4:
    case Cmd::Port5: case Cmd::Port6: case Cmd::Port7: case Cmd::Port8:
        OnPortCommand(id);
        break;
    case Cmd::Baud1200: case Cmd::Baud2400: case Cmd::Baud4800: case Cmd::Baud9600:
    case Cmd::Baud19200: case Cmd::Baud38400: case Cmd::Baud57600: case Cmd::Baud115200:
        OnBaudCommand(id);
        break;
    case Cmd::FormatDecimalPoint: case Cmd::FormatDecimalComma: case Cmd::FormatExcelCsv:
        OnFormatCommand(id);
        break;
    case Cmd::Axes1: case Cmd::Axes2: case Cmd::Axes3: case Cmd::Axes4:
        OnAxesCommand(id);
        break;
    case Cmd::LanguageEnglish: case Cmd::LanguageGerman: OnLanguageCommand(id); break;
    default: break;
    }
}

void CMainFrame::UpdateCommandUI(QAction* action) {
    const int id = action->data().toInt();
    switch (id) {
    case Cmd::ViewToolbar:
        action->setCheckable(true);
        action->setChecked(m_toolBar && m_toolBar->isVisible());
        break;
    case Cmd::ViewStatusBar:
        action->setCheckable(true);
        action->setChecked(statusBar()->isVisible());
        break;
    case Cmd::RecentFile: {
        const bool german = belongsTo(action, m_germanMenu);
        action->setText(m_recentFile.isEmpty() ? (german ? "Letzte Datei" : "Last file")
                                               : abbreviatePath(m_recentFile));
        action->setEnabled(!m_recentFile.isEmpty());
        break;
    }
    default:
        UpdateSettingsCommandUI(action, id);
        break;
    }
}
