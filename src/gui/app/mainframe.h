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
class CommandActions;
class ConnectionPane;
class FeaturesPane;
class JournalPane;
class DialogPrompts;
class PlotView;
class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QMenuBar;
class QStackedWidget;
class LargeReadout;
class QToolBar;
class ReadoutBar;
struct SettingChange;

// The main window. It creates the parts (the point document and its list
// view, the readout bar, the acquisition, the menus and bars), wires them
// together, routes every command id to the part that handles it, and runs
// the start-up and exit sequences. The rules live in those parts.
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

    // Every menu item, toolbar button, key and readout-bar button arrives here by its id.
    void runCommand(int id);
    // Sets the check mark and the enabled state of a command's menu item.
    void updateCommandState(QAction* action);
    void setReadoutActive(bool active);
    void applyLanguage();

    Settings& settings() { return m_settings; }
    Acquisition& acquisition() { return m_acquisition; }
    PointDocument& document() { return m_document; }
    Inspection& inspection() { return m_inspection; }
    FeaturesPane* features() const { return m_features; }
    PointListView* view() const { return m_view; }
    PlotView* plot() const { return m_plot; }
    ReadoutBar* readoutBar() const { return m_readoutBar; }
    LargeReadout* largeReadout() const { return m_largeReadout; }
    const QString& startDir() const { return m_startDir; }
    // The action of a command id, shared by its menu item, key and button.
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
    void createReadoutBar();
    void createLargeReadout();
    void createPlot();
    void createToolBar();
    void createStatusBar();
    void createConnectionPane();
    void createJournalPane();
    void createMenus();
    void createFeatures();
    void wireInspection();
    void wireParts();
    void captureStartDir();
    bool loadSettings();
    FileWrite saveSettings();
    bool closeSession();
    void redrawIfPoints();

    // Menus
    void fillPresentPorts(QMenu* menu);
    void addAbsentPortItem(QMenu* menu);
    void retranslate(Language language);

    // Commands
    void runOwnCommand(int id);
    void applySettingChange(const SettingChange& change);
    void takePoint();
    void choosePresentPort(int index);
    void showAbout();
    void showAxisReadout(int axis, const QByteArray& text);
    void flashDeleteIcon();
    void showPlot(bool show);
    void showLargeReadout(bool show);
    void savePlotImage(const QString& format);
    void updateLockIndicators(quint32 nativeModifiers);

    // Measuring (mainframemeasure.cpp)
    bool runMeasureCommand(int id);
    void updateMeasureCommandState(QAction* action);
    void startFeature(FeatureKind kind);
    void giveKeysToList();
    void finishFeature();
    void construct(FeatureKind kind);
    void align();
    void setFitMethod(FitMethod method);
    void deleteFeatures();
    void showFeatures(bool show);
    void focusFeatures();
    void selectNewFeature(qsizetype index);
    QStringList selectedFeatureNames() const;
    qsizetype currentFeature() const;
    void savePlan();
    void openPlan();
    bool planUnsaved() const;
    void journalPlan();
    void showPointNotes();
    // The question before an unsaved plan is dropped; false on Cancel.
    bool offerSavePlan();

    std::unique_ptr<DialogPrompts> m_ownPrompts;
    DialogPrompts& m_prompts;
    PortLister m_listPorts;
    // The ports present as the COM port popup last listed them.
    QList<PresentPort> m_presentPorts;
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
    // The plan file last saved or opened.
    QString m_planPath;
    // The plan came back from the journal and has not been saved since.
    bool m_pointNotesShown = false;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_lockPanes[3] = {};
    ConnectionPane* m_connectionPane = nullptr;
    JournalPane* m_journalPane = nullptr;
    CommandActions* m_actions = nullptr;
    // The popups with their titles in both languages.
    QList<std::pair<QMenu*, Bilingual>> m_menuTitles;
    // The language the menus, actions and captions show; none before the first.
    std::optional<Language> m_shownLanguage;
    QString m_startDir;
    bool m_shown = false;
    bool m_shutDown = false;
};
