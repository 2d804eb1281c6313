#include "gui/app/measurecommands.h"

#include "core/common/product.h"
#include "core/inspection/featurekinds.h"
#include "core/inspection/planfile.h"
#include "core/record/filefilter.h"
#include "core/record/pointdocument.h"
#include "core/results/partrecord.h"
#include "core/settings/settings.h"
#include "gui/app/displaycommands.h"
#include "gui/app/partrecording.h"
#include "gui/common/widgetprompts.h"
#include "gui/listview/pointlistview.h"
#include "gui/measure/featurespane.h"
#include "gui/measure/featuretableview.h"
#include "gui/measure/measuretexts.h"
#include "gui/measure/probingtexts.h"
#include "gui/results/resultstexts.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>

MeasureCommands::MeasureCommands(QMainWindow* window, QMenu* menu, Inspection& inspection,
                                 FeaturesPane* features, PointListView* view,
                                 PointDocument& document, DisplayCommands& display,
                                 DialogPrompts& prompts, const Settings& settings,
                                 const QString& startDir, PartRecording& recording)
    : CommandArea(window), m_inspection(inspection), m_features(features), m_view(view),
      m_document(document), m_display(display), m_prompts(prompts), m_settings(settings),
      m_startDir(startDir), m_recording(recording) {
    QMenu* measure = popup(menu, {"&Messen", "&Measure"});
    addProbing(measure);
    measure->addSeparator();
    addConstructions(measure);
    measure->addSeparator();
    addDatumAndMethods(measure);
    measure->addSeparator();
    addPlans(measure);
    measure->addSeparator();
    QAction* finishPart =
        add(measure, {"measureFinishPart",
                      {"Teil a&bschließen\tF9", "Finish pa&rt\tF9"},
                      {"Das Teil nach dem Prüfplan erfassen und das nächste beginnen (F9).",
                       "Record the part measured by the plan and start the next one (F9)."},
                      {Qt::Key_F9}});
    connect(finishPart, &QAction::triggered, this, &MeasureCommands::finishPart);

    QAction* focus = add(
        nullptr, {"focusFeatures",
                  {},
                  {"In die Tabelle der Merkmale wechseln (F4)", "Go to the features table (F4)"},
                  {Qt::Key_F4}});
    connect(focus, &QAction::triggered, this, &MeasureCommands::focusFeatures);
    connect(&m_inspection, &Inspection::planChanged, this, &MeasureCommands::journalPlan);
    connect(&m_document, &PointDocument::planRecovered, this, &MeasureCommands::restorePlan);
    connect(m_features, &FeaturesPane::promptChanged, this, &MeasureCommands::showPrompt);
    m_document.setPointCheck(
        [this](qsizetype point, bool bySaveKey) { return keepPoint(point, bySaveKey); });
}

// What to probe next goes to the status bar too, as it changes, where the
// operator looks while probing. Once nothing is expected, a prompt still
// shown there goes; another note stays.
void MeasureCommands::showPrompt(const QString& prompt) {
    QStatusBar* bar = window()->statusBar();
    if (!prompt.isEmpty())
        bar->showMessage(prompt);
    else if (bar->currentMessage() == m_prompt)
        bar->clearMessage();
    m_prompt = prompt;
}

// A point taken far off the feature it is taken for: the take command's is
// asked about, and No or Escape deletes it; a save-key point stays, marked
// in the list, and the status bar says so.
bool MeasureCommands::keepPoint(qsizetype point, bool bySaveKey) {
    const Language language = m_settings.language;
    if (!m_inspection.strayPoint(point))
        return true;
    if (bySaveKey) {
        showStatus(straySaveKeyNote(m_inspection, point, language));
        return true;
    }
    return m_prompts.message(strayQuestion(m_inspection, point, language), Product::name,
                             UserPrompts::Buttons::YesNoEscapeNo,
                             UserPrompts::Icon::Question) == UserPrompts::Answer::Yes;
}

// The plan's file, which the journal keeps and the pane above the table shows.
void MeasureCommands::setPlanPath(const QString& path) {
    m_planPath = path;
    m_features->setPlanFile(path);
}

// The part as it stood: the plan from its file or in none, saved or not,
// and the feature being probed still open, so that the next point is its own.
void MeasureCommands::restorePlan(const JournalPlan& kept) {
    const PlanReading read = planFromJson(kept.text);
    if (!read.plan) {
        m_prompts.message(MeasureText::planRefused.in(m_settings.language).arg(read.error),
                          Product::name, UserPrompts::Buttons::Ok, UserPrompts::Icon::Error);
        return;
    }
    setPlanPath(kept.file);
    m_inspection.setPlan(*read.plan, kept.saved);
    m_display.showFeatures(true);
    const qsizetype open = m_inspection.indexOf(kept.openFeature);
    if (open >= 0 && m_inspection.resumeProbing(open)) {
        giveKeysToList();
        selectNewFeature(open);
    }
}

// A feature probed with its key, or made of the points selected in the list.
void MeasureCommands::addProbing(QMenu* menu) {
    const std::pair<Command, FeatureKind> kinds[] = {
        {{"measurePoint",
          {"&Punkt\tF5", "&Point\tF5"},
          {"Einen Punkt antasten, oder aus den gewählten Punkten der Liste bilden (F5).",
           "Probe a point, or make one of the points selected in the list (F5)."},
          {Qt::Key_F5}},
         FeatureKind::Point},
        {{"measureLine",
          {"&Gerade\tF6", "&Line\tF6"},
          {"Eine Gerade antasten, oder aus den gewählten Punkten der Liste bilden (F6).",
           "Probe a line, or make one of the points selected in the list (F6)."},
          {Qt::Key_F6}},
         FeatureKind::Line},
        {{"measureCircle",
          {"&Kreis\tF7", "&Circle\tF7"},
          {"Einen Kreis antasten, oder aus den gewählten Punkten der Liste bilden (F7).",
           "Probe a circle, or make one of the points selected in the list (F7)."},
          {Qt::Key_F7}},
         FeatureKind::Circle},
    };
    for (const auto& [command, kind] : kinds)
        connect(add(menu, command), &QAction::triggered, this,
                [this, kind] { startFeature(kind); });
    QAction* finish =
        add(menu,
            {"measureFinish",
             {"Merkmal &abschließen\tF8", "&Finish feature\tF8"},
             {"Das angetastete Merkmal abschließen (F8).", "Finish the feature being probed (F8)."},
             {Qt::Key_F8}});
    connect(finish, &QAction::triggered, this, &MeasureCommands::finishFeature);
}

// Constructions of the features selected in the table, in the order selected.
void MeasureCommands::addConstructions(QMenu* menu) {
    const std::pair<Command, FeatureKind> kinds[] = {
        {{"measureDistance",
          {"Ab&stand", "&Distance"},
          {"Abstand der in der Tabelle gewählten Merkmale.",
           "Distance between the features selected in the table."}},
         FeatureKind::Distance},
        {{"measureAngle",
          {"&Winkel", "An&gle"},
          {"Winkel zwischen den zwei in der Tabelle gewählten Geraden.",
           "Angle between the two lines selected in the table."}},
         FeatureKind::Angle},
        {{"measureIntersection",
          {"Schnittpunk&t", "&Intersection"},
          {"Schnittpunkt der zwei in der Tabelle gewählten Geraden.",
           "Intersection of the two lines selected in the table."}},
         FeatureKind::Intersection},
        {{"measureMidpoint",
          {"&Mittelpunkt", "&Midpoint"},
          {"Mittelpunkt zwischen den zwei in der Tabelle gewählten Merkmalen.",
           "Midpoint between the two features selected in the table."}},
         FeatureKind::Midpoint},
        {{"measureBoltCircle",
          {"&Lochkreis", "&Bolt circle"},
          {"Lochkreis durch die Mitten der in der Tabelle gewählten Kreise.",
           "Bolt circle through the centres of the circles selected in the table."}},
         FeatureKind::BoltCircle},
    };
    for (const auto& [command, kind] : kinds)
        connect(add(menu, command), &QAction::triggered, this, [this, kind] { construct(kind); });
}

// The datum, the fit method of the feature selected last, and deleting features.
void MeasureCommands::addDatumAndMethods(QMenu* menu) {
    QAction* alignment =
        add(menu, {"measureAlign",
                   {"Ausri&chten", "&Align"},
                   {"Werkstückkoordinaten: die gewählte Gerade als erste Achse, der gewählte Punkt "
                    "oder Kreis als Nullpunkt.",
                    "Part coordinates: the selected line as the first axis, the selected point or "
                    "circle as the origin."}});
    connect(alignment, &QAction::triggered, this, &MeasureCommands::align);
    m_clearDatum = add(menu, {"measureClearDatum",
                              {"Bezug auf&heben", "Clear da&tum"},
                              {"Den Bezug aufheben: Werte wieder in Maschinenkoordinaten.",
                               "Clear the datum: values in machine coordinates again."}});
    connect(m_clearDatum, &QAction::triggered, &m_inspection, &Inspection::clearAlignment);

    QMenu* methods = subPopup(menu, {"Ausw&ertemethode", "Fit m&ethod"});
    const std::pair<Command, FitMethod> fits[] = {
        {{"fitLeastSquares",
          {"&Kleinste Quadrate", "&Least squares"},
          {"Ausgleich nach kleinsten Quadraten (Gauß).", "Least-squares fit (Gauss)."}},
         FitMethod::LeastSquares},
        {{"fitMinimumZone",
          {"Minimale &Zone", "Minimum &zone"},
          {"Kleinste Zone, die alle Punkte enthält (Tschebyschow).",
           "Narrowest zone holding all points (Chebyshev)."}},
         FitMethod::MinimumZone},
        {{"fitMaximumInscribed",
          {"&Größter Pferchkreis", "Maximum &inscribed"},
          {"Größter Kreis innerhalb der Punkte (Bohrung).",
           "Largest circle within the points (a hole)."}},
         FitMethod::MaximumInscribed},
        {{"fitMinimumCircumscribed",
          {"K&leinster Hüllkreis", "Minimum &circumscribed"},
          {"Kleinster Kreis um alle Punkte (Welle).",
           "Smallest circle around all points (a shaft)."}},
         FitMethod::MinimumCircumscribed},
    };
    for (const auto& [command, method] : fits) {
        QAction* fit = add(methods, command);
        fit->setCheckable(true);
        connect(fit, &QAction::triggered, this, [this, method] { setFitMethod(method); });
        m_methods.emplace_back(fit, method);
    }

    m_deleteFeature = add(menu, {"measureDeleteFeature",
                                 {"Merkmal lösche&n", "Delete feat&ure"},
                                 {"Das gewählte Merkmal und was daraus gebildet ist löschen.",
                                  "Delete the selected feature and what is made of it."}});
    connect(m_deleteFeature, &QAction::triggered, this, &MeasureCommands::deleteFeatures);
}

void MeasureCommands::addPlans(QMenu* menu) {
    QAction* save = add(menu, {"planSave",
                               {"Plan speiche&rn...", "&Save plan..."},
                               {"Merkmale, Toleranzen und Bezug als Prüfplan speichern.",
                                "Save the features, tolerances and datum as a plan."}});
    connect(save, &QAction::triggered, this, &MeasureCommands::savePlan);
    QAction* open = add(menu, {"planOpen",
                               {"Plan ö&ffnen...", "&Open plan..."},
                               {"Einen Prüfplan öffnen: die Merkmale füllen sich mit den Punkten.",
                                "Open a plan: its features fill as the points are taken."}});
    connect(open, &QAction::triggered, this, &MeasureCommands::openPlan);
}

// The Fit method items are checked at the selected feature's method and
// enabled as its kind allows; the commands on selected features need some.
void MeasureCommands::updateActions() {
    const qsizetype current = currentFeature();
    for (const auto& [action, method] : m_methods) {
        const bool fits = current >= 0 && hasMethod(m_inspection.definition(current).kind, method);
        action->setEnabled(fits);
        action->setChecked(fits && m_inspection.definition(current).method == method);
    }
    m_clearDatum->setEnabled(m_inspection.datum().has_value());
    m_deleteFeature->setEnabled(current >= 0);
}

void MeasureCommands::showStatus(const QString& text) {
    window()->statusBar()->showMessage(text);
}

qsizetype MeasureCommands::currentFeature() const {
    const QList<qsizetype>& selected = m_features->table()->selectedFeatures();
    return selected.isEmpty() ? -1 : selected.last();
}

QStringList MeasureCommands::selectedFeatureNames() const {
    QStringList names;
    for (qsizetype f : m_features->table()->selectedFeatures())
        names.append(m_inspection.definition(f).name);
    return names;
}

// With points selected in the list the feature is made of them; otherwise
// probing begins and the next points taken are its own.
void MeasureCommands::startFeature(FeatureKind kind) {
    const Language language = m_settings.language;
    m_display.showFeatures(true);
    const std::vector<qsizetype> points = m_view->selectedPoints();
    if (points.empty()) {
        giveKeysToList();
        const qsizetype started = m_inspection.startProbing(kind);
        if (started < 0) {
            showStatus(refusalText(Refusal::PlanFull, language));
            return;
        }
        selectNewFeature(started);
        showStatus(
            MeasureText::probingStarted.in(language).arg(m_inspection.definition(started).name));
        return;
    }
    const Result<qsizetype> made = m_inspection.addFromPoints(kind, points);
    if (made.ok()) {
        m_view->clearSelection(); // used: the next such command probes
        selectNewFeature(made.value());
    } else
        showStatus(made.refusal() == Refusal::TooFewPoints ? tooFewPointsText(kind, language)
                                                           : refusalText(made.refusal(), language));
}

// The part goes into the record under the plan file's name; a plan in no
// file goes by the name its first Save proposes.
void MeasureCommands::finishPart() {
    m_recording.finishPart(m_planPath.isEmpty() ? "Kelvot"
                                                : QFileInfo(m_planPath).completeBaseName());
    giveKeysToList();
}

void MeasureCommands::giveKeysToList() {
    if (m_features->table()->hasFocus())
        m_view->setFocus();
}

void MeasureCommands::finishFeature() {
    const Language language = m_settings.language;
    const std::optional<qsizetype> open = m_inspection.openFeature();
    if (!open) {
        showStatus(MeasureText::nothingOpen.in(language));
        return;
    }
    const FeatureKind kind = m_inspection.definition(*open).kind;
    const QString name = m_inspection.definition(*open).name;
    const Result<qsizetype> finished = m_inspection.finishProbing();
    if (finished.ok())
        showStatus(MeasureText::finished.in(language).arg(name));
    else if (finished.refusal() == Refusal::TooFewPoints)
        showStatus(tooFewPointsText(kind, language));
    else
        showStatus(refusalText(finished.refusal(), language));
}

void MeasureCommands::construct(FeatureKind kind) {
    const Language language = m_settings.language;
    m_display.showFeatures(true);
    const QStringList inputs = selectedFeatureNames();
    if (inputs.isEmpty()) {
        showStatus(MeasureText::selectFeatures.in(language));
        return;
    }
    const Result<qsizetype> made = m_inspection.addConstruction(kind, inputs);
    if (made.ok())
        selectNewFeature(made.value());
    else
        showStatus(MeasureText::notMade.in(language).arg(kindText(kind, language),
                                                         refusalText(made.refusal(), language)));
}

// The datum of the selected line and point-like feature, in either order.
void MeasureCommands::align() {
    const QList<qsizetype>& selected = m_features->table()->selectedFeatures();
    std::optional<Datum> datum;
    if (selected.size() == 2) {
        const qsizetype a = selected[0];
        const qsizetype b = selected[1];
        const bool aLine = m_inspection.definition(a).kind == FeatureKind::Line;
        const qsizetype line = aLine ? a : b;
        const qsizetype origin = aLine ? b : a;
        if (m_inspection.definition(line).kind == FeatureKind::Line &&
            isPointLike(m_inspection.definition(origin).kind))
            datum = Datum{m_inspection.definition(line).name, m_inspection.definition(origin).name};
    }
    if (!datum || !m_inspection.align(*datum).ok())
        showStatus(MeasureText::alignNeeds.in(m_settings.language));
}

void MeasureCommands::setFitMethod(FitMethod method) {
    const qsizetype current = currentFeature();
    if (current < 0)
        return;
    const Result<bool> set = m_inspection.setMethod(current, method);
    if (!set.ok())
        showStatus(refusalText(set.refusal(), m_settings.language));
}

// The selected features go, with whatever is made of them.
void MeasureCommands::deleteFeatures() {
    for (const QString& name : selectedFeatureNames())
        if (const qsizetype index = m_inspection.indexOf(name); index >= 0)
            m_inspection.removeFeature(index);
}

void MeasureCommands::selectNewFeature(qsizetype index) {
    m_features->table()->selectFeature(index);
}

// F4: the keyboard goes into the table, at the first editable cell of the
// selected feature.
void MeasureCommands::focusFeatures() {
    m_display.showFeatures(true);
    m_features->table()->takeKeys();
}

// Save plan asks for the file each time, starting at the plan last saved or
// opened; the features stay as they are.
void MeasureCommands::savePlan() {
    const Language language = m_settings.language;
    const QString initial = m_planPath.isEmpty() ? m_startDir + "Kelvot.kplan" : m_planPath;
    const QString path =
        m_prompts.saveFileName(MeasureText::planSaveTitle.in(language),
                               qtFileFilter(MeasureText::planFilter.in(language)), initial);
    if (path.isEmpty())
        return;
    if (const FileWrite written = savePlanFile(path, m_inspection.plan()); !written) {
        m_prompts.message(MeasureText::planNotSaved.in(language) + "\n\n" +
                              Text::notWritten.in(language).arg(path, written.problem),
                          Product::name, UserPrompts::Buttons::Ok, UserPrompts::Icon::Warning);
        return;
    }
    m_inspection.setPlanSaved();
    setPlanPath(path);
    journalPlan();
}

bool MeasureCommands::planUnsaved() const {
    return m_inspection.planModified() && m_inspection.count() > 0;
}

// The journal keeps the plan in force: its text, its file, whether it is
// saved, and the feature being probed.
void MeasureCommands::journalPlan() {
    JournalPlan plan;
    if (m_inspection.count() > 0) {
        plan.text = planToJson(m_inspection.plan());
        plan.file = m_planPath;
        plan.saved = !m_planPath.isEmpty() && !m_inspection.planModified();
        if (const std::optional<qsizetype> open = m_inspection.openFeature())
            plan.openFeature = m_inspection.definition(*open).name;
    }
    m_document.journalPlan(plan);
}

// A plan that cannot be read changes nothing and says what is wrong with it.
void MeasureCommands::openPlan() {
    const Language language = m_settings.language;
    if (!offerSavePlan())
        return;
    const QString path = m_prompts.openFileName(
        MeasureText::planOpenTitle.in(language), qtFileFilter(MeasureText::planFilter.in(language)),
        m_planPath.isEmpty() ? m_startDir : QFileInfo(m_planPath).path() + '/');
    if (path.isEmpty())
        return;
    const PlanReading read = readPlanFile(path);
    if (!read.plan) {
        m_prompts.message(MeasureText::planRefused.in(language).arg(read.error), Product::name,
                          UserPrompts::Buttons::Ok, UserPrompts::Icon::Error);
        return;
    }
    setPlanPath(path); // before the plan: the journal keeps both
    m_inspection.setPlan(*read.plan);
    m_display.showFeatures(true);
}

// The part's points become the list and its plan the plan in force, after
// the questions Open plan and File > Open ask. The record stays as it was:
// the list is in no file and the plan in none, so a change makes a new part.
void MeasureCommands::reopenPart(const PartRecord& part) {
    const Language language = m_settings.language;
    const PlanReading read = planFromJson(part.plan.text);
    if (!read.plan) {
        m_prompts.message(ResultsText::planOfPartRefused.in(language).arg(read.error),
                          Product::name, UserPrompts::Buttons::Ok, UserPrompts::Icon::Error);
        return;
    }
    if (!offerSavePlan() || !m_document.openList(recordedPoints(part)))
        return;
    m_planPath.clear(); // before the plan: the journal keeps both
    m_inspection.setPlan(*read.plan);
    m_display.showFeatures(true);
    showStatus(ResultsText::reopened.in(language).arg(part.serial));
}

bool MeasureCommands::offerSavePlan() {
    if (!planUnsaved())
        return true;
    const Language language = m_settings.language;
    const UserPrompts::Answer answer =
        m_prompts.message(MeasureText::planUnsaved.in(language), Product::name,
                          UserPrompts::Buttons::YesNoCancel, UserPrompts::Icon::Question);
    if (m_ended || answer == UserPrompts::Answer::No)
        return true;
    if (answer == UserPrompts::Answer::Cancel)
        return false;
    savePlan();
    return !planUnsaved();
}
