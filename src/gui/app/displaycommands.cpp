/*
 * Makes the commands that show or hide the parts of the main window. Each handler reads the
 * present state from the widget itself and asks for the opposite, while updateActions() copies the
 * states to the check marks before the menu opens. Docks go through setDockShown(), which also
 * resizes the window; the large readout swaps places with the list in the stack. The choices for
 * the plot and the large readout are stored and brought back by restore().
 */
#include "gui/app/displaycommands.h"

#include "core/common/userstore.h"
#include "gui/listview/pointlistview.h"
#include "gui/readout/largereadout.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

DisplayCommands::DisplayCommands(QMainWindow* window, QMenu* menu, QToolBar* toolBar,
                                 QDockWidget* plotDock, QDockWidget* featuresDock,
                                 QDockWidget* resultsDock, QStackedWidget* centre,
                                 PointListView* view, LargeReadout* largeReadout)
    : CommandArea(window), m_toolBar(toolBar), m_plotDock(plotDock), m_featuresDock(featuresDock),
      m_resultsDock(resultsDock), m_centre(centre), m_view(view), m_largeReadout(largeReadout) {
    QMenu* display = popup(menu, {"&Ansicht", "&Display"});
    m_showToolBar = add(display, {"viewToolbar",
                                  {"&Symbolleiste", "&Symbol bar"},
                                  {"Blendet die Symbolleiste ein oder aus.\nSymbolleiste",
                                   "Show or hide the toolbar.\nToolbar"}});
    connect(m_showToolBar, &QAction::triggered, this,
            [this] { m_toolBar->setVisible(!m_toolBar->isVisible()); });
    m_showStatusBar = add(display, {"viewStatusBar",
                                    {"S&tatusleiste", "S&tatus bar"},
                                    {"Blendet die Statusleiste ein oder aus.\nStatusleiste",
                                     "Show or hide the status bar.\nStatus bar"}});
    connect(m_showStatusBar, &QAction::triggered, this, [this] {
        // this-> is needed, as the plain name window means the constructor's parameter here, which
        // the lambda doesn't capture.
        QStatusBar* bar = this->window()->statusBar();
        bar->setVisible(!bar->isVisible());
    });
    m_showPlot = add(display, {"viewPlot",
                               {"&Grafik", "&Plot"},
                               {"Blendet die Grafik der Punkte ein oder aus.\nGrafik",
                                "Show or hide the plot of the points.\nPlot"}});
    // isHidden() tells whether the dock itself is hidden; isVisible() would also be false while
    // the main window isn't shown.
    connect(m_showPlot, &QAction::triggered, this, [this] { showPlot(m_plotDock->isHidden()); });
    m_showLargeReadout = add(
        display,
        {"viewLargeReadout",
         {"Große &Anzeige", "&Large readout"},
         {"Zeigt die Achsen in großen Ziffern statt der Liste; Esc kehrt zurück.\nGroße Anzeige",
          "Show the axes in large digits instead of the list; Esc returns.\nLarge readout"}});
    connect(m_showLargeReadout, &QAction::triggered, this,
            [this] { showLargeReadout(m_centre->currentWidget() != m_largeReadout); });
    m_showFeatures = add(
        display,
        {"viewFeatures",
         {"&Merkmale", "&Features"},
         {"Blendet die Tabelle der Merkmale ein oder aus; F4 wechselt in sie, Esc zurück zur "
          "Liste.\nMerkmale",
          "Show or hide the features table; F4 moves into it, Esc back to the list.\nFeatures"}});
    connect(m_showFeatures, &QAction::triggered, this,
            [this] { showFeatures(m_featuresDock->isHidden()); });
    m_showResults =
        add(display, {"viewResults",
                      {"&Ergebnisse", "&Results"},
                      {"Blendet die gespeicherten Teile ein oder aus: Merkmale, Wiederöffnen, "
                       "Bericht.\nErgebnisse",
                       "Show or hide the parts recorded: their characteristics, reopening, the "
                       "report.\nResults"}});
    connect(m_showResults, &QAction::triggered, this,
            [this] { showResults(m_resultsDock->isHidden()); });
    // Qt flips the check mark on a trigger, but the handlers don't read it; updateActions() sets
    // it from the widgets.
    for (QAction* action : {m_showToolBar, m_showStatusBar, m_showPlot, m_showLargeReadout,
                            m_showFeatures, m_showResults})
        action->setCheckable(true);
    connect(m_largeReadout, &LargeReadout::closeRequested, this,
            [this] { showLargeReadout(false); });
}

// A stored false changes nothing. The plot must still be hidden when this runs: showPlot() has no
// test for a dock already shown, and the window would grow once more.
void DisplayCommands::restore() {
    if (loadPlotShown())
        showPlot(true);
    if (loadLargeReadoutShown())
        showLargeReadout(true);
}

void DisplayCommands::updateActions() {
    m_showToolBar->setChecked(m_toolBar->isVisible());
    m_showStatusBar->setChecked(window()->statusBar()->isVisible());
    m_showPlot->setChecked(!m_plotDock->isHidden());
    m_showLargeReadout->setChecked(m_centre->currentWidget() == m_largeReadout);
    m_showFeatures->setChecked(!m_featuresDock->isHidden());
    m_showResults->setChecked(!m_resultsDock->isHidden());
}

// The large readout takes the list's place, and the keyboard with it, so
// that Escape returns; the commands' keys act on the whole window. Whether
// it is shown is kept for the next start.
void DisplayCommands::showLargeReadout(bool show) {
    // The cast gives both branches one type, as pointers to two different widget classes have none
    // in common.
    QWidget* shown = show ? static_cast<QWidget*>(m_largeReadout) : m_view;
    m_centre->setCurrentWidget(shown);
    shown->setFocus();
    storeLargeReadoutShown(show);
}

// Whether the plot is shown is kept for the next start.
void DisplayCommands::showPlot(bool show) {
    setDockShown(m_plotDock, show, Qt::Horizontal);
    storePlotShown(show);
}

void DisplayCommands::showFeatures(bool show) {
    // Without this test, showing a dock already shown would add its height to the window again.
    if (show != !m_featuresDock->isHidden())
        setDockShown(m_featuresDock, show, Qt::Vertical);
}

// The parts are read from the store when the dock is shown.
void DisplayCommands::showResults(bool show) {
    if (show != !m_resultsDock->isHidden())
        setDockShown(m_resultsDock, show, Qt::Vertical);
    // Done even when the dock was already shown; the dock must have its widget by now.
    if (show)
        m_resultsDock->widget()->setFocus();
}

// Docked, a dock shown enlarges the window by its size, across for one
// beside the list and down for one below it, so that the list and the
// readout bar keep theirs; hidden, it gives the size back. The window stays
// on the screen: widened about its centre, lengthened downwards.
void DisplayCommands::setDockShown(QDockWidget* dock, bool show, Qt::Orientation grows) {
    QMainWindow* frame = window();
    const bool across = grows == Qt::Horizontal;
    const auto extent = [across](QSize size) { return across ? size.width() : size.height(); };
    const int separator = frame->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);
    // Worked out before setVisible(), while the size to give back is still the one in use. A hint
    // 300 wide and a separator of 6 give +306 on showing; hiding takes the actual size, which the
    // user may have dragged. A floating dock takes no room in the window.
    const int added = dock->isFloating() ? 0
                      : show             ? extent(dock->sizeHint()) + separator
                                         : -(extent(dock->size()) + separator);
    dock->setVisible(show);
    if (!added)
        return;
    const QRect screen = frame->screen()->availableGeometry();
    const QRect outer = frame->frameGeometry();
    // resize() takes the size without the window frame, move() the corner with it. For a frame of
    // 816 x 639 around 800 x 600 inside, border is 16 x 39.
    const QSize border = outer.size() - frame->geometry().size();
    if (across) {
        // Capping the width first keeps the clamp's upper limit from falling below its lower one,
        // which std::clamp() doesn't allow.
        const int width = std::min(outer.width() + added, screen.width());
        // On a screen from 0, 1920 wide, a frame at x = 100 grown from 800 to 1106 would start at
        // 100 - 153 = -53 and is held at 0. QRect::right() is the last column inside, hence the +
        // 1.
        const int left = std::clamp(outer.x() - (width - outer.width()) / 2, screen.left(),
                                    screen.right() + 1 - width);
        frame->resize(width - border.width(), frame->height());
        frame->move(left, outer.y());
    } else {
        const int height = std::min(outer.height() + added, screen.height());
        // The top moves up only when the bottom would pass the screen's edge: on a screen from 0,
        // 1040 high, a frame at y = 500 grown from 600 to 800 moves to 240.
        const int top = std::clamp(outer.y(), screen.top(), screen.bottom() + 1 - height);
        frame->resize(frame->width(), height - border.height());
        frame->move(outer.x(), top);
    }
}
