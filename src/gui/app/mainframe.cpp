#include "gui/app/mainframe.h"

#include "core/common/product.h"
#include "core/common/regularfile.h"
#include "core/common/texts.h"
#include "core/results/resultsstation.h"
#include "core/settings/settingsfile.h"
#include "gui/app/connectionpane.h"
#include "gui/app/displaycommands.h"
#include "gui/app/filecommands.h"
#include "gui/app/journalpane.h"
#include "gui/app/listcommands.h"
#include "gui/app/measurecommands.h"
#include "gui/app/partrecording.h"
#include "gui/app/serverpane.h"
#include "gui/app/setupcommands.h"
#include "gui/common/widgetprompts.h"
#include "gui/listview/pointlistview.h"
#include "gui/measure/featurespane.h"
#include "gui/plot/plotview.h"
#include "gui/readout/largereadout.h"
#include "gui/readout/readoutbar.h"
#include "gui/results/resultsdock.h"
#include "gui/setup/setupdialog.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

MainFrame::MainFrame(DialogPrompts* prompts, PortLister ports)
    : m_ownPrompts(prompts ? nullptr : std::make_unique<WidgetPrompts>(this)),
      m_prompts(prompts ? *prompts : *m_ownPrompts), m_listPorts(std::move(ports)),
      m_document(m_settings, m_prompts) {}

MainFrame::~MainFrame() {
    qApp->removeEventFilter(this);
}

void MainFrame::setInitialGeometry() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int width = std::min(screen.width(), 780);
    const int height = std::min(screen.height(), 550);
    setGeometry(screen.x() + (screen.width() - width) / 2,
                screen.y() + (screen.height() - height) / 2, width, height);
}

int MainFrame::startUp() {
    m_view = new PointListView(m_document.points(), m_settings, this);
    createLargeReadout();
    m_view->setFocus();
    setWindowIcon(QIcon(":/icons/program.svg"));
    createReadoutBar();
    createPlot();
    setReadoutActive(false);
    createToolBar();
    m_recording =
        std::make_unique<PartRecording>(this, m_inspection, m_document, m_prompts, m_settings);
    createStatusBar();
    createFeatures();
    createResults();
    createCommands();
    wireParts();

    m_settings.language = userLocaleLanguage();
    captureStartDir();
    if (!loadSettings()) {
        SetupDialog setup(m_settings, m_prompts, m_listPorts(), this);
        if (m_prompts.execDialog(setup) != QDialog::Accepted)
            return -1; // ends without writing the settings file
    }
    m_recording->applyServer();
    m_acquisition.reopen();
    m_document.newList();
    fitToReadoutBar();
    setReadoutActive(true);
    applyLanguage();
    m_plot->setAxisCount(m_settings.axisCount);
    m_display->restore();
    if (m_acquisition.start())
        return 0;

    const Language language = m_settings.language;
    m_prompts.message(Text::startFailed.in(language), Text::startFailedCaption.in(language),
                      UserPrompts::Buttons::Ok, UserPrompts::Icon::Error);
    closeSession();
    return -1;
}

void MainFrame::createReadoutBar() {
    m_readoutBar = new ReadoutBar;
    auto* dock = new QDockWidget(this);
    dock->setObjectName("readoutBar");
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setTitleBarWidget(new QWidget(dock)); // no title bar
    dock->setWidget(m_readoutBar);
    addDockWidget(Qt::RightDockWidgetArea, dock);
}

// The list and, in its place when chosen, the large readout.
void MainFrame::createLargeReadout() {
    m_largeReadout = new LargeReadout;
    m_centre = new QStackedWidget;
    m_centre->addWidget(m_view);
    m_centre->addWidget(m_largeReadout);
    setCentralWidget(m_centre);
}

// The plot of the points in a dock left of the list, hidden until the
// Display menu shows it.
void MainFrame::createPlot() {
    m_plot = new PlotView;
    m_plot->setPoints(&m_document.points());
    m_plotDock = addHiddenDock(m_plot, "plot", Qt::LeftDockWidgetArea);
    connect(m_plot, &PlotView::pointClicked, m_view, &PointListView::scrollToPoint);
    connect(m_plot, &PlotView::saveImageRequested, this, &MainFrame::savePlotImage);
}

// The features table in a dock below the list, hidden until the Display menu,
// F4 or a Measure command shows it.
void MainFrame::createFeatures() {
    m_features = new FeaturesPane(m_inspection);
    m_featuresDock = addHiddenDock(m_features, "features", Qt::BottomDockWidgetArea);
}

// The parts recorded on this station in a dock below the list, hidden until
// the Display menu shows it.
void MainFrame::createResults() {
    m_results = new ResultsDock(defaultStationPaths().store, m_prompts, m_startDir);
    m_resultsDock = addHiddenDock(m_results, "results", Qt::BottomDockWidgetArea);
    connect(m_results, &ResultsDock::escapePressed, this, [this] { m_view->setFocus(); });
    connect(m_results, &ResultsDock::statusNote, statusBar(),
            [this](const QString& text) { statusBar()->showMessage(text); });
}

// A dock that the Display menu shows, which may also float as a window of its own.
QDockWidget* MainFrame::addHiddenDock(QWidget* content, const QString& name,
                                      Qt::DockWidgetArea area) {
    auto* dock = new QDockWidget(this);
    dock->setObjectName(name);
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dock->setWidget(content);
    addDockWidget(area, dock);
    dock->hide();
    return dock;
}

// The toolbar, filled with the file commands once they exist.
void MainFrame::createToolBar() {
    m_toolBar = addToolBar("toolbar");
    m_toolBar->setObjectName("toolbar");
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(16, 16));
}

// The menu bar's popups in their order, each filled by the area that owns
// its commands; the popups and actions are retranslated in place when the
// language changes. The window is fitted with the menu bar from its
// creation on.
void MainFrame::createCommands() {
    QMenuBar* bar = menuBar();
    QMenu* fileMenu = bar->addMenu(QString());
    QMenu* setupMenu = bar->addMenu(QString());
    QMenu* displayMenu = bar->addMenu(QString());
    QMenu* measureMenu = bar->addMenu(QString());
    QMenu* helpMenu = bar->addMenu(QString());

    auto* file = new FileCommands(this, fileMenu, helpMenu, m_document, m_prompts, m_settings);
    auto* setup = new SetupCommands(this, setupMenu, m_settings, m_listPorts, m_prompts,
                                    m_recording->station());
    connect(setup, &SetupCommands::settingChosen, this, &MainFrame::applySettingChange);
    connect(setup, &SetupCommands::serverChosen, m_recording.get(), &PartRecording::applyServer);
    m_display = new DisplayCommands(this, displayMenu, m_toolBar, m_plotDock, m_featuresDock,
                                    m_resultsDock, m_centre, m_view, m_largeReadout);
    m_measure = new MeasureCommands(this, measureMenu, m_inspection, m_features, m_view, m_document,
                                    *m_display, m_prompts, m_settings, m_startDir, *m_recording);
    connect(file->newList(), &QAction::triggered, m_measure, &MeasureCommands::giveKeysToList);
    connect(m_results, &ResultsDock::reopenRequested, m_measure, &MeasureCommands::reopenPart);
    connect(&m_recording->station(), &ResultsStation::partRecorded, m_results,
            &ResultsDock::refresh);
    auto* list = new ListCommands(this, m_acquisition, m_document, m_view, m_readoutBar,
                                  m_connectionPane, m_settings);
    m_areas = {file, setup, m_display, m_measure, list};
    arrangeToolBar(file);
    retranslate(m_settings.language);
}

void MainFrame::arrangeToolBar(const FileCommands* file) {
    const std::pair<QAction*, QStyle::StandardPixmap> buttons[] = {
        {file->newList(), QStyle::SP_FileIcon},
        {file->open(), QStyle::SP_DialogOpenButton},
        {file->save(), QStyle::SP_DialogSaveButton},
        {nullptr, {}},
        {file->about(), QStyle::SP_MessageBoxQuestion}};
    for (const auto& [action, icon] : buttons) {
        if (!action) {
            m_toolBar->addSeparator();
            continue;
        }
        action->setIcon(style()->standardIcon(icon));
        action->setIconVisibleInMenu(false);
        m_toolBar->addAction(action);
    }
}

void MainFrame::createStatusBar() {
    QStatusBar* bar = statusBar();
    const Language ui = systemUiLanguage();
    bar->addWidget(new QLabel(Text::ready.in(ui)), 1);
    createJournalPane();
    createServerPane();
    createConnectionPane();
    const Bilingual names[] = {Text::capsLock, Text::numLock, Text::scrollLock};
    for (int i = 0; i < 3; ++i) {
        m_lockPanes[i] = new QLabel(names[i].in(ui));
        m_lockPanes[i]->setFrameShape(QFrame::Panel);
        m_lockPanes[i]->setFrameShadow(QFrame::Sunken);
        m_lockPanes[i]->setEnabled(false);
        bar->addPermanentWidget(m_lockPanes[i]);
    }
    // It shows texts but takes no mouse input.
    bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    qApp->installEventFilter(this);
}

// The line's port and state, as the acquisition thread reports them.
void MainFrame::createConnectionPane() {
    m_connectionPane = new ConnectionPane;
    statusBar()->addPermanentWidget(m_connectionPane);
    connect(&m_acquisition, &Acquisition::connectionChanged, m_connectionPane,
            &ConnectionPane::showConnection);
}

// The warning about unprotected points, shown while they are.
void MainFrame::createJournalPane() {
    m_journalPane = new JournalPane(m_document);
    statusBar()->addPermanentWidget(m_journalPane, 1);
}

// The parts waiting for the shop's server, shown while some do.
void MainFrame::createServerPane() {
    m_serverPane = new ServerPane(m_recording->station());
    statusBar()->addPermanentWidget(m_serverPane);
}

void MainFrame::captureStartDir() {
    QString dir = QDir::currentPath();
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QDir::homePath();
    m_startDir = dir.endsWith('/') ? dir : dir + '/';
    m_document.setStartDir(m_startDir);
}

bool MainFrame::loadSettings() {
    const SettingsValues start{0, 0, {}, OutputFormat::TextDecimalPoint, m_settings.language, {}};
    QFile file(settingsFilePath(m_startDir));
    std::optional<SettingsValues> read;
    if (openRegularFile(file))
        read = parseSettingsFile(file, start);
    if (read) {
        m_settings.assign(*read);
    } else {
        SettingsValues defaults;
        defaults.language = m_settings.language; // settled from the user's locale
        m_settings.assign(defaults);
    }
    return read.has_value();
}

FileWrite MainFrame::saveSettings() {
    return writeSettingsFile(settingsFilePath(m_startDir), m_settings.values());
}

void MainFrame::fitToReadoutBar() {
    // Lay the bars out now: the window is not shown yet.
    layout()->activate();
    const QWidget* group = m_readoutBar->deleteGroup();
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

// The close sequence: the acquisition ends (save-key points it reported
// before join the list), the question about unsaved points, then shutDown.
// Cancel keeps the window open, and the acquisition starts again.
bool MainFrame::closeSession() {
    m_acquisition.stop();
    if ((!m_measure->offerSavePlan() || !m_document.offerSaveOnClose()) && !m_shutDown) {
        m_acquisition.reopen(); // the port was closed with the thread
        m_acquisition.start();
        return false;
    }
    if (const FileWrite written = shutDown(); !written) {
        const Language language = m_settings.language;
        m_prompts.message(
            Text::settingsNotSaved.in(language) + "\n\n" +
                Text::notWritten.in(language).arg(settingsFilePath(m_startDir), written.problem),
            Product::name, UserPrompts::Buttons::Ok, UserPrompts::Icon::Warning);
    }
    return true;
}

FileWrite MainFrame::shutDown() {
    m_acquisition.stop();
    m_shutDown = true;
    return saveSettings();
}

// The close sequence without its questions, from any event loop: a question
// or dialog open now returns once the loops quit, and neither it nor the
// code after it can drop the journal or start the acquisition again.
void MainFrame::endWithoutQuestions() {
    m_acquisition.stop(); // its last save-key points join the list and the journal
    m_document.end();
    m_measure->end();
    m_recording->end();
    shutDown();
    QCoreApplication::exit(0);
}

// Once the window is shown, unsaved points that a run which did not end
// properly left behind are offered back, then the parts it did not write.
void MainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!std::exchange(m_shown, true))
        QTimer::singleShot(0, this, [this] {
            m_document.offerRecovery();
            m_recording->offerPendingParts();
        });
}

void MainFrame::closeEvent(QCloseEvent* event) {
    if (m_shutDown || closeSession())
        event->accept();
    else
        event->ignore();
}

// The repaint hooks: moved, sized, activated or focused, the list is drawn
// again when it holds points.
void MainFrame::redrawIfPoints() {
    if (m_view)
        m_view->redrawIfPoints();
}

void MainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    redrawIfPoints();
}

void MainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    redrawIfPoints();
}

void MainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        redrawIfPoints();
}

void MainFrame::focusInEvent(QFocusEvent* event) {
    QMainWindow::focusInEvent(event);
    redrawIfPoints();
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
    // A menu bar in keyboard mode (after Alt) takes every key itself: there
    // Enter opens a menu and takes no point.
    if (event->type() == QEvent::ShortcutOverride && qobject_cast<QMenuBar*>(watched)) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        updateLockIndicators(static_cast<QKeyEvent*>(event)->nativeModifiers());
    return QMainWindow::eventFilter(watched, event);
}

void MainFrame::updateLockIndicators(quint32 nativeModifiers) {
    // Under X11 the key state carries the lock bits: Lock, Mod2 (Num Lock)
    // and, on most keymaps, Mod3 (Scroll Lock). Elsewhere they stay grey.
    if (QGuiApplication::platformName() != "xcb")
        return;
    const quint32 masks[] = {0x02, 0x10, 0x20};
    for (int i = 0; i < 3; ++i)
        m_lockPanes[i]->setEnabled(nativeModifiers & masks[i]);
}
