#include "gui/app/mainframe.h"

#include "core/common/product.h"
#include "core/common/texts.h"
#include "core/common/userstore.h"
#include "core/settings/settingchoices.h"
#include "core/settings/settingsfile.h"
#include "gui/app/commandactions.h"
#include "gui/app/connectionpane.h"
#include "gui/app/journalpane.h"
#include "gui/app/menutable.h"
#include "gui/common/widgetprompts.h"
#include "gui/listview/pointlistview.h"
#include "gui/measure/featurespane.h"
#include "gui/measure/measuretexts.h"
#include "gui/plot/plotview.h"
#include "gui/readout/largereadout.h"
#include "gui/readout/readoutbar.h"
#include "gui/setup/setupdialog.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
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
    m_actions = new CommandActions(this);
    connect(m_actions, &CommandActions::triggered, this, &MainFrame::runCommand);
    createToolBar();
    createStatusBar();
    createFeatures();
    createMenus();
    wireParts();

    m_settings.language = userLocaleLanguage();
    captureStartDir();
    if (!loadSettings()) {
        SetupDialog setup(m_settings, m_prompts, m_listPorts(), this);
        if (m_prompts.execDialog(setup) != QDialog::Accepted)
            return -1; // ends without writing the settings file
    }
    m_acquisition.reopen();
    m_document.newList();
    fitToReadoutBar();
    setReadoutActive(true);
    applyLanguage();
    m_plot->setAxisCount(m_settings.axisCount);
    if (loadPlotShown())
        showPlot(true);
    if (loadLargeReadoutShown())
        showLargeReadout(true);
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
    connect(m_readoutBar, &ReadoutBar::command, this,
            [this](int id) { m_actions->action(id)->trigger(); });
    connect(m_readoutBar, &ReadoutBar::statusPrompt, this, [this](const QString& text) {
        if (text.isEmpty())
            statusBar()->clearMessage();
        else
            statusBar()->showMessage(text);
    });
}

// The list and, in its place when chosen, the large readout.
void MainFrame::createLargeReadout() {
    m_largeReadout = new LargeReadout;
    m_centre = new QStackedWidget;
    m_centre->addWidget(m_view);
    m_centre->addWidget(m_largeReadout);
    setCentralWidget(m_centre);
    connect(m_largeReadout, &LargeReadout::closeRequested, this,
            [this] { showLargeReadout(false); });
}

// The plot of the points in a dock left of the list, hidden until the
// Display menu shows it; it may also float as a window of its own.
void MainFrame::createPlot() {
    m_plot = new PlotView;
    m_plot->setPoints(&m_document.points());
    m_plotDock = new QDockWidget(this);
    m_plotDock->setObjectName("plot");
    m_plotDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_plotDock->setWidget(m_plot);
    addDockWidget(Qt::LeftDockWidgetArea, m_plotDock);
    m_plotDock->hide();
    connect(m_plot, &PlotView::pointClicked, m_view, &PointListView::scrollToPoint);
    connect(m_plot, &PlotView::saveImageRequested, this, &MainFrame::savePlotImage);
}

void MainFrame::createToolBar() {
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
        QAction* action = m_actions->action(b.id);
        action->setIcon(style()->standardIcon(b.icon));
        action->setIconVisibleInMenu(false);
        const QString prompt = commandPrompt(b.id).in(systemUiLanguage());
        // The part after a line break is the tool tip; without one, the prompt itself.
        action->setToolTip(prompt.section('\n', prompt.contains('\n') ? 1 : 0));
        m_toolBar->addAction(action);
    }
}

void MainFrame::createStatusBar() {
    QStatusBar* bar = statusBar();
    const Language ui = systemUiLanguage();
    bar->addWidget(new QLabel(Text::ready.in(ui)), 1);
    createJournalPane();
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

// One menu bar from the table; its popups and items are retranslated in
// place when the language changes. The window is fitted with it from its
// creation on.
void MainFrame::createMenus() {
    QMenuBar* bar = menuBar();
    QList<QMenu*> open;
    for (const MenuEntry& e : menuTable()) {
        switch (e.kind) {
        case MenuEntry::Popup: {
            QMenu* menu =
                open.isEmpty() ? bar->addMenu(QString()) : open.last()->addMenu(QString());
            m_menuTitles.append({menu, e.text});
            connect(menu, &QMenu::aboutToShow, this, [this, menu] {
                for (QAction* action : menu->actions())
                    updateCommandState(action);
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
        case MenuEntry::PresentPorts: {
            QMenu* menu = open.last();
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillPresentPorts(menu); });
            break;
        }
        case MenuEntry::Item:
            open.last()->addAction(m_actions->action(e.id));
            break;
        }
    }
    retranslate(m_settings.language);
}

// Below COM1 to COM8: the serial ports present now, each by its device path
// and description. Their actions last as long as the popup's listing.
void MainFrame::fillPresentPorts(QMenu* menu) {
    for (QAction* action : menu->actions())
        if (action->property("presentPort").toBool())
            delete action;
    m_presentPorts = m_listPorts().mid(0, Cmd::PresentPortLast - Cmd::PresentPortFirst + 1);
    const bool configuredAbsent = portAbsent(m_settings.portName(), m_presentPorts);
    if (m_presentPorts.isEmpty() && !configuredAbsent)
        return;
    menu->addSeparator()->setProperty("presentPort", true);
    if (configuredAbsent)
        addAbsentPortItem(menu);
    for (int i = 0; i < m_presentPorts.size(); ++i) {
        const PresentPort& port = m_presentPorts[i];
        const QString described =
            port.description.isEmpty() ? port.device : port.device + "  " + port.description;
        QAction* action = menu->addAction(QString(described).replace('&', "&&"));
        action->setProperty("presentPort", true);
        action->setData(Cmd::PresentPortFirst + i);
        const QString named =
            port.description.isEmpty() ? port.device : port.device + " (" + port.description + ")";
        action->setStatusTip(Text::presentPortPrompt.in(systemUiLanguage()).arg(named));
        connect(action, &QAction::triggered, this,
                [this, id = Cmd::PresentPortFirst + i] { runCommand(id); });
        updateCommandState(action);
    }
}

// Shows the configured port although it is missing, checked and marked so;
// it cannot be chosen.
void MainFrame::addAbsentPortItem(QMenu* menu) {
    const QString name = QFile::decodeName(m_settings.portName());
    QAction* action =
        menu->addAction(Text::portNotPresent.in(m_settings.language).arg(name).replace('&', "&&"));
    action->setProperty("presentPort", true);
    action->setCheckable(true);
    action->setChecked(true);
    action->setEnabled(false);
}

void MainFrame::retranslate(Language language) {
    for (const auto& [menu, title] : m_menuTitles)
        menu->setTitle(title.in(language));
    m_actions->retranslate(language);
    updateCommandState(m_actions->action(Cmd::RecentFile));
}

QAction* MainFrame::commandAction(int id) const {
    return m_actions->action(id);
}

// The document's changes reach the list view, the counter and the title;
// the acquisition's reach the readout bar and the document.
void MainFrame::wireParts() {
    wireInspection(); // before the views, so that they draw what it made of a new point
    connect(&m_document, &PointDocument::pointAdded, m_view, &PointListView::showNewPoint);
    connect(&m_document, &PointDocument::pointAdded, m_plot, &PlotView::pointAdded);
    connect(&m_document, &PointDocument::lastPointDeleted, m_plot, &PlotView::lastPointRemoved);
    connect(&m_document, &PointDocument::listReplaced, m_plot, &PlotView::pointsReplaced);
    connect(&m_document, &PointDocument::lastPointDeleted, m_view, &PointListView::showAfterDelete);
    connect(&m_document, &PointDocument::lastPointDeleted, this, &MainFrame::flashDeleteIcon);
    connect(&m_document, &PointDocument::listReplaced, m_view, &PointListView::showFromTop);
    connect(&m_document, &PointDocument::redrawRequested, m_view, &PointListView::redraw);
    connect(&m_document, &PointDocument::titleChanged, this,
            [this] { setWindowTitle(m_document.titleText()); });
    connect(&m_document, &PointDocument::journalFailed, this, [this](const QString& journal) {
        statusBar()->showMessage(Text::journalFailed.in(m_settings.language).arg(journal));
    });
    connect(&m_document, &PointDocument::statusNote, this,
            [this](const QString& text) { statusBar()->showMessage(text); });
    connect(m_view, &PointListView::counted, m_readoutBar, &ReadoutBar::setCounter);
    connect(&m_acquisition, &Acquisition::readoutTextChanged, this, &MainFrame::showAxisReadout);
    connect(&m_acquisition, &Acquisition::savePointsReported, &m_document,
            &PointDocument::addSaveKeyPoints);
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
    if (file.open(QIODevice::ReadOnly))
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

// The close sequence: the acquisition ends (save-key points it reported
// before join the list), the question about unsaved points, then shutDown.
// Cancel keeps the window open, and the acquisition starts again.
bool MainFrame::closeSession() {
    m_acquisition.stop();
    if ((!offerSavePlan() || !m_document.offerSaveOnClose()) && !m_shutDown) {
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
    shutDown();
    QCoreApplication::exit(0);
}

// Once the window is shown, unsaved points that a run which did not end
// properly left behind are offered back.
void MainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!std::exchange(m_shown, true))
        QTimer::singleShot(0, &m_document, &PointDocument::offerRecovery);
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
