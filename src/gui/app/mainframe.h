#pragma once

#include "core/common/safewrite.h"
#include "core/device/acquisition.h"
#include "core/device/presentports.h"
#include "core/inspection/inspection.h"
#include "core/record/pointdocument.h"
#include "core/settings/settings.h"

#include <QMainWindow>

#include <memory>
#include <optional>

class PointListView;
class CommandArea;
class ConnectionPane;
class DisplayCommands;
class FileCommands;
class FeaturesPane;
class JournalPane;
class DialogPrompts;
class PlotView;
class QDockWidget;
class QLabel;
class QStackedWidget;
class LargeReadout;
class MeasureCommands;
class PartRecording;
class ServerPane;
class QToolBar;
class ReadoutBar;
class ResultsDock;
struct SettingChange;

// The main window. It creates the parts (the point document and its list
// view, the readout bar, the acquisition, the bars and docks) and the areas
// whose commands act on them, arranges the areas' popups in the menu bar,
// the toolbar and the docks, wires the parts together, and runs the
// start-up and exit sequences. The rules live in those parts.
class MainFrame : public QMainWindow {
    Q_OBJECT
  public:
    // `prompts` answers message boxes and dialogs; null means the real ones.
    // `ports` lists the serial ports present on the machine.
    explicit MainFrame(DialogPrompts* prompts = nullptr, PortLister ports = listPresentPorts);
    ~MainFrame() override;

    // Start-up and shutdown
    void setInitialGeometry();
    int startUp();
    void fitToReadoutBar();
    // Writes the settings: what became of Kelvot.cfg.
    FileWrite shutDown();
    // A termination signal: ends as Quit does, without the questions.
    void endWithoutQuestions();

    void setReadoutActive(bool active);
    void applyLanguage();

    Settings& settings() { return m_settings; }
    Acquisition& acquisition() { return m_acquisition; }
    PointDocument& document() { return m_document; }
    Inspection& inspection() { return m_inspection; }
    PartRecording& recording() { return *m_recording; }
    FeaturesPane* features() const { return m_features; }
    PointListView* view() const { return m_view; }
    PlotView* plot() const { return m_plot; }
    ReadoutBar* readoutBar() const { return m_readoutBar; }
    LargeReadout* largeReadout() const { return m_largeReadout; }
    // The results dock; its refresh() reads the store again.
    ResultsDock* results() const { return m_results; }
    const QString& startDir() const { return m_startDir; }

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
    void createReadoutBar();
    void createLargeReadout();
    void createPlot();
    void createFeatures();
    void createResults();
    QDockWidget* addHiddenDock(QWidget* content, const QString& name, Qt::DockWidgetArea area);
    void createToolBar();
    void createStatusBar();
    void createConnectionPane();
    void createJournalPane();
    void createServerPane();
    void createCommands();
    void arrangeToolBar(const FileCommands* file);
    void captureStartDir();
    bool loadSettings();
    FileWrite saveSettings();
    bool closeSession();
    void redrawIfPoints();

    // How the parts follow each other (mainframeparts.cpp)
    void wireParts();
    void wireInspection();
    void showTitle();
    void showPointNotes();
    void applySettingChange(const SettingChange& change);
    void retranslate(Language language);
    void showAxisReadout(int axis, const QByteArray& text);
    void flashDeleteIcon();
    void savePlotImage(const QString& format);
    void updateLockIndicators(quint32 nativeModifiers);

    std::unique_ptr<DialogPrompts> m_ownPrompts;
    DialogPrompts& m_prompts;
    PortLister m_listPorts;
    Settings m_settings;
    Acquisition m_acquisition{m_settings};
    PointDocument m_document;

    PointListView* m_view = nullptr;
    ReadoutBar* m_readoutBar = nullptr;
    PlotView* m_plot = nullptr;
    QStackedWidget* m_centre = nullptr;
    LargeReadout* m_largeReadout = nullptr;
    QDockWidget* m_plotDock = nullptr;
    Inspection m_inspection;
    FeaturesPane* m_features = nullptr;
    QDockWidget* m_featuresDock = nullptr;
    ResultsDock* m_results = nullptr;
    QDockWidget* m_resultsDock = nullptr;
    bool m_pointNotesShown = false;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_lockPanes[3] = {};
    ConnectionPane* m_connectionPane = nullptr;
    JournalPane* m_journalPane = nullptr;
    ServerPane* m_serverPane = nullptr;
    // The areas whose commands act on the parts, in the menu bar's order.
    QList<CommandArea*> m_areas;
    DisplayCommands* m_display = nullptr;
    MeasureCommands* m_measure = nullptr;
    // The language the menus, actions and captions show; none before the first.
    std::optional<Language> m_shownLanguage;
    QString m_startDir;
    bool m_shown = false;
    bool m_shutDown = false;
    // The record of every part and its station, made at the start; destroyed
    // first, once the parts handed to it are written.
    std::unique_ptr<PartRecording> m_recording;
};
