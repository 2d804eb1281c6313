#pragma once

#include "gui/app/commandarea.h"

class LargeReadout;
class PointListView;
class QDockWidget;
class QStackedWidget;
class QToolBar;

// The Display menu: the toolbar and the status bar shown or hidden, the
// plot's, the features' and the results' docks, and the large readout in the list's
// place. A docked plot or table enlarges the window by its size, so that
// the list and the readout bar keep theirs.
class DisplayCommands : public CommandArea {
    Q_OBJECT
  public:
    // `centre` holds the list and the large readout.
    DisplayCommands(QMainWindow* window, QMenu* menu, QToolBar* toolBar, QDockWidget* plotDock,
                    QDockWidget* featuresDock, QDockWidget* resultsDock, QStackedWidget* centre,
                    PointListView* view, LargeReadout* largeReadout);

    // The plot and the large readout as the last run left them.
    void restore();
    void showPlot(bool show);
    void showFeatures(bool show);
    void showResults(bool show);
    void showLargeReadout(bool show);

  protected:
    void updateActions() override;

  private:
    void setDockShown(QDockWidget* dock, bool show, Qt::Orientation grows);

    QToolBar* m_toolBar;
    QDockWidget* m_plotDock;
    QDockWidget* m_featuresDock;
    QDockWidget* m_resultsDock;
    QStackedWidget* m_centre;
    PointListView* m_view;
    LargeReadout* m_largeReadout;
    QAction* m_showToolBar = nullptr;
    QAction* m_showStatusBar = nullptr;
    QAction* m_showPlot = nullptr;
    QAction* m_showLargeReadout = nullptr;
    QAction* m_showFeatures = nullptr;
    QAction* m_showResults = nullptr;
};
