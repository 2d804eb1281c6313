#pragma once

#include "core/inspection/inspection.h"
#include "gui/app/commandarea.h"

class DialogPrompts;
class DisplayCommands;
class FeaturesPane;
class PartRecording;
class PointDocument;
struct JournalPlan;
struct PartRecord;
class PointListView;
class Settings;

// The Measure menu and F4: features probed or made of the points selected
// in the list, constructions and the datum from the features selected in
// the table, the fit method, and plans saved and opened. The journal keeps
// the plan in force.
class MeasureCommands : public CommandArea {
    Q_OBJECT
  public:
    // `startDir` is the folder a first plan is saved in; it is read when used.
    MeasureCommands(QMainWindow* window, QMenu* menu, Inspection& inspection,
                    FeaturesPane* features, PointListView* view, PointDocument& document,
                    DisplayCommands& display, DialogPrompts& prompts, const Settings& settings,
                    const QString& startDir, PartRecording& recording);

    // Points are taken with Enter, which the features table keeps while it
    // has the focus: starting to probe or a new list gives the keys back to the list.
    void giveKeysToList();
    // The question before an unsaved plan is dropped; false on Cancel.
    bool offerSavePlan();
    // A recorded part as a new list: its points with its plan in force.
    void reopenPart(const PartRecord& part);
    // The program ends without questions: a question open now returns
    // into its command, which then saves nothing.
    void end() { m_ended = true; }

  protected:
    void updateActions() override;

  private:
    void addProbing(QMenu* menu);
    void addConstructions(QMenu* menu);
    void addDatumAndMethods(QMenu* menu);
    void addPlans(QMenu* menu);
    void finishPart();
    void showStatus(const QString& text);
    void startFeature(FeatureKind kind);
    void finishFeature();
    void construct(FeatureKind kind);
    void align();
    void setFitMethod(FitMethod method);
    void deleteFeatures();
    void focusFeatures();
    void selectNewFeature(qsizetype index);
    QStringList selectedFeatureNames() const;
    qsizetype currentFeature() const;
    void savePlan();
    void openPlan();
    bool planUnsaved() const;
    void journalPlan();
    void restorePlan(const JournalPlan& kept);
    void setPlanPath(const QString& path);
    bool keepPoint(qsizetype point, bool bySaveKey);
    void showPrompt(const QString& prompt);

    Inspection& m_inspection;
    FeaturesPane* m_features;
    PointListView* m_view;
    PointDocument& m_document;
    DisplayCommands& m_display;
    DialogPrompts& m_prompts;
    const Settings& m_settings;
    const QString& m_startDir;
    PartRecording& m_recording;
    QAction* m_clearDatum = nullptr;
    QAction* m_deleteFeature = nullptr;
    // The Fit method items with their methods.
    std::vector<std::pair<QAction*, FitMethod>> m_methods;
    // The plan file last saved or opened, or the one restored from the journal.
    QString m_planPath;
    // The prompt the status bar was given last.
    QString m_prompt;
    bool m_ended = false;
};
