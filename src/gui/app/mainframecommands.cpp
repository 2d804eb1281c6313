/*
 * Runs the window's commands by their numbers and keeps the menu items and displays in step with
 * what they change. runCommand offers an id first to the settings commands; runOwnCommand then
 * tries the present ports, its own switch and last the measure commands. updateCommandState asks
 * in the same order for an item's check, text and enabling. A settings command has changed
 * m_settings by the time applySettingChange passes the news to the acquisition, the readouts, the
 * list and the plot. The views and docks must exist before commands run.
 */
#include "core/common/commandids.h"
#include "core/common/product.h"
#include "core/common/texts.h"
#include "core/common/userstore.h"
#include "core/record/filefilter.h"
#include "core/settings/settingscommands.h"
#include "gui/app/aboutdialog.h"
#include "gui/app/connectionpane.h"
#include "gui/app/journalpane.h"
#include "gui/app/mainframe.h"
#include "gui/common/widgetprompts.h"
#include "gui/listview/pointlistview.h"
#include "gui/measure/featurespane.h"
#include "gui/measure/measuretexts.h"
#include "gui/plot/plotview.h"
#include "gui/readout/largereadout.h"
#include "gui/readout/readoutbar.h"

#include <QDockWidget>
#include <QFile>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace {

// How long the delete button shows its closed mouth after a delete.
constexpr int deleteIconMs = 100;

// An action shows no check until it is checkable, so that comes first and callers may pass a plain
// action.
void setCheck(QAction* action, bool checked) {
    action->setCheckable(true);
    action->setChecked(checked);
}

} // namespace

// A result means that the id was a settings command and that m_settings already holds the new
// value; an empty one passes the id on.
void MainFrame::runCommand(int id) {
    if (const std::optional<SettingChange> change = runSettingsCommand(m_settings, id))
        applySettingChange(*change);
    else
        runOwnCommand(id);
}

void MainFrame::runOwnCommand(int id) {
    // The present ports take a run of ids, so the offset from the first is the index into
    // m_presentPorts: PresentPortFirst + 2 chooses entry 2.
    if (id >= Cmd::PresentPortFirst && id <= Cmd::PresentPortLast) {
        choosePresentPort(id - Cmd::PresentPortFirst);
        return;
    }
    switch (id) {
    case Cmd::TakeValue:
        takePoint();
        break;
    case Cmd::ZeroX:
        m_acquisition.requestZero(AxisX);
        break;
    case Cmd::ZeroY:
        m_acquisition.requestZero(AxisY);
        break;
    case Cmd::ZeroZ:
        m_acquisition.requestZero(AxisZ);
        break;
    case Cmd::ZeroW:
        m_acquisition.requestZero(AxisW);
        break;
    case Cmd::ZeroAll:
        m_acquisition.requestZeroAll();
        break;
    case Cmd::DeleteLast:
        m_document.deleteLastPoint();
        break;
    case Cmd::LineDown:
    case Cmd::LineUp:
    case Cmd::PageDown:
    case Cmd::PageUp:
        m_view->navigate(id);
        break;
    case Cmd::SelectLineDown:
    case Cmd::SelectLineUp:
    case Cmd::SelectPageDown:
    case Cmd::SelectPageUp:
    case Cmd::SelectFirst:
    case Cmd::SelectLast:
        m_view->extendSelection(id);
        break;
    case Cmd::CopySelection:
        m_view->copySelection();
        break;
    case Cmd::FileNew:
        m_document.newList();
        giveKeysToList();
        break;
    case Cmd::FileOpen:
        m_document.open();
        break;
    case Cmd::FileSave:
        m_document.save();
        break;
    case Cmd::FileSaveAs:
        m_document.saveAs();
        break;
    case Cmd::RecentFile:
        m_document.openRecentFile();
        break;
    // close() sends a close event, so Quit takes the same way out as the window's close button.
    case Cmd::Quit:
        close();
        break;
    case Cmd::About:
        showAbout();
        break;
    case Cmd::ViewToolbar:
        m_toolBar->setVisible(!m_toolBar->isVisible());
        break;
    case Cmd::ViewStatusBar:
        statusBar()->setVisible(!statusBar()->isVisible());
        break;
    // isHidden() is also the state to go to: a hidden dock gives true and is shown, a shown one
    // gives false and is hidden.
    case Cmd::ViewPlot:
        showPlot(m_plotDock->isHidden());
        break;
    case Cmd::ViewLargeReadout:
        showLargeReadout(m_centre->currentWidget() != m_largeReadout);
        break;
    // The return value is dropped, so an id that the measure commands do not know either does
    // nothing.
    default:
        runMeasureCommand(id);
        break;
    }
}

// A new port or rate reaches the line through a reopen; a number of axes,
// changed or not, rebuilds the readout bar and the list.
void MainFrame::applySettingChange(const SettingChange& change) {
    if (change.reopenPort)
        m_acquisition.reopen();
    // The flags are independent: one change may reopen the port, rebuild the axes and switch the
    // language in a single call.
    if (change.axes) {
        setReadoutActive(true);
        m_view->relayoutRows();
        m_plot->setAxisCount(m_settings.axisCount);
    }
    if (change.language)
        applyLanguage();
}

void MainFrame::updateCommandState(QAction* action) {
    const int id = action->data().toInt();
    if (const std::optional<bool> checked = settingsCommandChecked(m_settings, id)) {
        setCheck(action, *checked);
        return;
    }
    // Ids below the range give a negative number and ids past the ports found exceed the list;
    // both go on to the switch.
    const int present = id - Cmd::PresentPortFirst;
    if (present >= 0 && present < m_presentPorts.size()) {
        // The port name is kept as encoded bytes, as choosePresentPort passes it on, so the device
        // path is encoded the same way before the two are compared.
        setCheck(action,
                 m_settings.portName() == QFile::encodeName(m_presentPorts[present].device));
        return;
    }
    switch (id) {
    case Cmd::ViewToolbar:
        // m_toolBar is null until the toolbar is created; up to then the item is simply unchecked.
        setCheck(action, m_toolBar && m_toolBar->isVisible());
        break;
    case Cmd::ViewStatusBar:
        setCheck(action, statusBar()->isVisible());
        break;
    case Cmd::ViewPlot:
        setCheck(action, !m_plotDock->isHidden());
        break;
    case Cmd::ViewLargeReadout:
        setCheck(action, m_centre->currentWidget() == m_largeReadout);
        break;
    // Without a recent file the item shows a general caption and is disabled, so its command
    // cannot be chosen with nothing to open.
    case Cmd::RecentFile: {
        const QString& recent = m_document.recentFile();
        action->setText(recent.isEmpty() ? Text::lastFile.in(m_settings.language)
                                         : abbreviatePath(recent));
        action->setEnabled(!recent.isEmpty());
        break;
    }
    default:
        updateMeasureCommandState(action);
        break;
    }
}

void MainFrame::applyLanguage() {
    // An empty m_shownLanguage differs from every language, so the first call always translates.
    // Later calls repeat this part only after a real change, while the lines below it run each
    // time.
    if (m_settings.language != m_shownLanguage) {
        m_shownLanguage = m_settings.language;
        retranslate(m_settings.language);
        m_readoutBar->setCaptions(m_settings.language);
    }
    m_plot->setLanguage(m_settings.language);
    m_connectionPane->setLanguage(m_settings.language);
    m_journalPane->refresh();
    m_plotDock->setWindowTitle(PlotText::title.in(m_settings.language));
    m_featuresDock->setWindowTitle(MeasureText::dockTitle.in(m_settings.language));
    m_features->setLanguage(m_settings.language);
    update();
}

// The axis count goes along on every call, which is why applySettingChange can use this to rebuild
// the readouts after a change of axes.
void MainFrame::setReadoutActive(bool active) {
    m_readoutBar->setActive(active, m_settings.axisCount);
    m_largeReadout->setAxisCount(m_settings.axisCount);
}

// Without a controller that answers no point is taken, and the status bar
// says so with the port and its state as the connection indicator shows it.
void MainFrame::takePoint() {
    if (m_acquisition.readyForPoint()) {
        m_document.addPoint(m_acquisition.state().valueTexts());
        return;
    }
    m_view->relayoutRows();
    statusBar()->showMessage(
        Text::takeNoConnection.in(m_settings.language)
            .arg(QFile::decodeName(m_settings.portName()), m_connectionPane->stateText()));
}

// A port present on the machine is stored by its device path.
void MainFrame::choosePresentPort(int index) {
    // The id range can be longer than the list of ports, so an index past its end changes nothing.
    if (index < m_presentPorts.size())
        applySettingChange(choosePort(m_settings, QFile::encodeName(m_presentPorts[index].device)));
}

// The bar is the timer's context object: if it is destroyed before the time is up, Qt drops the
// callback instead of calling into a dead widget.
void MainFrame::flashDeleteIcon() {
    m_readoutBar->setDeleteIconDeleting(true);
    // A timer, not a wait: keys and the acquisition's updates go on meanwhile.
    QTimer::singleShot(deleteIconMs, m_readoutBar,
                       [bar = m_readoutBar] { bar->setDeleteIconDeleting(false); });
}

void MainFrame::showAxisReadout(int axis, const QByteArray& text) {
    // Once a stop is requested, texts that still arrive are dropped, so the three displays keep
    // what they last showed.
    if (m_acquisition.state().stopRequested)
        return;
    m_readoutBar->setAxisText(axis, text);
    m_largeReadout->setAxisText(axis, text);
    m_plot->setReadout(axis, text);
}

// The large readout takes the list's place, and the keyboard with it, so
// that Escape returns; the commands' keys act on the whole window. Whether
// it is shown is kept for the next start.
void MainFrame::showLargeReadout(bool show) {
    // The cast gives both branches one type; pointers to two different widget classes have no
    // common type of their own.
    QWidget* shown = show ? static_cast<QWidget*>(m_largeReadout) : m_view;
    // The page is made current before it gets the focus, because a widget on a hidden page cannot
    // take the keyboard at once.
    m_centre->setCurrentWidget(shown);
    shown->setFocus();
    storeLargeReadoutShown(show);
}

// A docked plot widens the window by its width, so that the list and the
// readout bar keep theirs; hiding it gives the width back. Whether it is
// shown is kept for the next start.
void MainFrame::showPlot(bool show) {
    const int separator = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);
    // Worked out before the dock changes, while a dock about to be hidden still has its real
    // width. With a separator of 6 and a dock 300 wide, showing adds 306 and hiding takes 306
    // away; a floating dock takes no room in the window.
    const int added = m_plotDock->isFloating() ? 0
                      : show                   ? m_plotDock->sizeHint().width() + separator
                                               : -(m_plotDock->width() + separator);
    m_plotDock->setVisible(show);
    storePlotShown(show);
    if (!added)
        return;
    // Half of the change goes to each side, then the frame is kept on the screen. A frame 1000
    // wide at x = 100 that gains 306 would start at -53 and is moved to 0. Capping the width first
    // keeps the upper bound of the clamp from falling below the lower one.
    const QRect screen = this->screen()->availableGeometry();
    const QRect frame = frameGeometry();
    const int width = std::min(frame.width() + added, screen.width());
    const int left = std::clamp(frame.x() - (width - frame.width()) / 2, screen.left(),
                                screen.right() + 1 - width);
    // resize() counts without the window frame and move() with it, so the frame's share is taken
    // off the width only.
    resize(width - (frame.width() - geometry().width()), height());
    move(left, frame.y());
}

// `format` is both the file extension offered and the choice of filter; anything but "svg" gets
// the PNG filter. The default name is joined without a separator, so m_startDir has to end in one.
void MainFrame::savePlotImage(const QString& format) {
    const Language language = m_settings.language;
    const Bilingual& filter = format == "svg" ? PlotText::svgFilter : PlotText::pngFilter;
    const QString path =
        m_prompts.saveFileName(PlotText::saveTitle.in(language), qtFileFilter(filter.in(language)),
                               m_startDir + "Kelvot." + format);
    // An empty path means that the dialog was cancelled.
    if (path.isEmpty())
        return;
    if (const FileWrite written = m_plot->saveImage(path); !written)
        m_prompts.message(PlotText::notSaved.in(language) + "\n\n" +
                              Text::notWritten.in(language).arg(path, written.problem),
                          Product::name, UserPrompts::Buttons::Ok, UserPrompts::Icon::Warning);
}

void MainFrame::showAbout() {
    AboutDialog about(m_settings.language, this);
    m_prompts.execDialog(about);
}
