/*
 * Turns the measure commands into calls on the inspection and lets the features table, the list,
 * the plot and the journal follow it. The table's selection supplies the inputs for constructions,
 * alignment, fit method and deletion; points selected in the list supply those of a new feature.
 * Refusals come back as results and end as status bar messages, while trouble with plan files is
 * told in a message box. planUnsaved decides both whether the journal carries the plan and whether
 * opening another one asks first. The list and the plot must exist before createFeatures and
 * wireInspection connect to them.
 */
#include "core/common/commandids.h"
#include "core/common/product.h"
#include "core/inspection/featurekinds.h"
#include "core/inspection/planfile.h"
#include "core/record/filefilter.h"
#include "gui/app/commandactions.h"
#include "gui/app/mainframe.h"
#include "gui/common/widgetprompts.h"
#include "gui/listview/pointlistview.h"
#include "gui/measure/featurespane.h"
#include "gui/measure/featuretablemodel.h"
#include "gui/measure/featuretableview.h"
#include "gui/measure/measuretexts.h"
#include "gui/plot/plotview.h"

#include <QAction>
#include <QDockWidget>
#include <QFileInfo>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

namespace {

// The method of each Fit method item.
constexpr std::pair<int, FitMethod> fitMethods[] = {
    {Cmd::FitLeastSquares, FitMethod::LeastSquares},
    {Cmd::FitMinimumZone, FitMethod::MinimumZone},
    {Cmd::FitMaximumInscribed, FitMethod::MaximumInscribed},
    {Cmd::FitMinimumCircumscribed, FitMethod::MinimumCircumscribed},
};

// Ids outside the table give an empty result, by which both callers tell the Fit method items from
// the other commands.
std::optional<FitMethod> fitMethodOf(int id) {
    for (const auto& [command, method] : fitMethods)
        if (command == id)
            return method;
    return std::nullopt;
}

} // namespace

// The features table in a dock below the list, hidden until the Display menu,
// F4 or a Measure command shows it.
void MainFrame::createFeatures() {
    m_features = new FeaturesPane(m_inspection);
    m_featuresDock = new QDockWidget(this);
    // QMainWindow knows a dock by its object name when it saves and restores the layout, so
    // changing the name loses the stored place.
    m_featuresDock->setObjectName("features");
    // The dock is not closable and so has no close button, which would hide it without the change
    // of window height that showFeatures makes.
    m_featuresDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_featuresDock->setWidget(m_features);
    addDockWidget(Qt::BottomDockWidgetArea, m_featuresDock);
    m_featuresDock->hide();
    FeatureTableView* table = m_features->table();
    connect(table, &FeatureTableView::escapePressed, this, [this] { m_view->setFocus(); });
    // The table reports a negative index when no feature is current; the plot takes that as an
    // empty optional.
    connect(table, &FeatureTableView::currentFeatureChanged, m_plot, [this](qsizetype feature) {
        m_plot->setSelectedFeature(feature < 0 ? std::nullopt : std::optional(feature));
    });
    // The dock is shown first, so that a click in the plot leads to a row the user can see.
    connect(m_plot, &PlotView::featureClicked, this, [this](qsizetype feature) {
        showFeatures(true);
        m_features->table()->selectFeature(feature);
    });
}

// The features follow the list; the list names each point's features, the
// plot draws them, and the journal keeps the plan.
void MainFrame::wireInspection() {
    // The inspection is handed the address of the document's points, not a list made for it.
    // m_document is declared before m_inspection and is therefore destroyed after it.
    m_inspection.setPoints(&m_document.points());
    connect(&m_document, &PointDocument::pointAdded, &m_inspection, &Inspection::pointAppended);
    connect(&m_document, &PointDocument::lastPointDeleted, &m_inspection,
            &Inspection::lastPointRemoved);
    connect(&m_document, &PointDocument::listReplaced, &m_inspection, &Inspection::listReplaced);
    // Slots run in the order they are connected, so showPointNotes adds or removes the column
    // before the list is told that its notes changed.
    connect(&m_inspection, &Inspection::featuresReset, this, &MainFrame::showPointNotes);
    connect(&m_inspection, &Inspection::featuresReset, m_view, &PointListView::notesChanged);
    connect(&m_inspection, &Inspection::featureChanged, m_view, &PointListView::notesChanged);
    m_plot->setInspection(&m_inspection);
    connect(&m_inspection, &Inspection::featuresReset, m_plot, &PlotView::featuresChanged);
    connect(&m_inspection, &Inspection::featureChanged, m_plot, &PlotView::featureChanged);
    connect(&m_inspection, &Inspection::planChanged, this, &MainFrame::journalPlan);
    // A recovered plan that cannot be read is dropped without a message, and the inspection stays
    // as it was.
    connect(&m_document, &PointDocument::planRecovered, this, [this](const QByteArray& json) {
        if (const PlanReading read = planFromJson(json); read.plan)
            m_inspection.setPlan(*read.plan, false);
    });
}

// The list names each point's features in a column of its own, there while
// there are features.
void MainFrame::showPointNotes() {
    // featuresReset can come often, but the column changes only when the count goes from none to
    // some or back. The function given to the list asks the inspection at each call, so new notes
    // need no new function.
    const bool show = m_inspection.count() > 0;
    if (show == m_pointNotesShown)
        return;
    m_pointNotesShown = show;
    if (show)
        m_view->setPointNotes(
            [this](qsizetype point) { return m_inspection.featuresOfPoint(point); });
    else
        m_view->setPointNotes(nullptr);
}

// True means that the id belongs to a measure command, even if that command was refused or had
// nothing to act on; false means that it is not known here.
bool MainFrame::runMeasureCommand(int id) {
    if (const std::optional<FitMethod> method = fitMethodOf(id)) {
        setFitMethod(*method);
        return true;
    }
    switch (id) {
    case Cmd::MeasurePoint:
        startFeature(FeatureKind::Point);
        break;
    case Cmd::MeasureLine:
        startFeature(FeatureKind::Line);
        break;
    case Cmd::MeasureCircle:
        startFeature(FeatureKind::Circle);
        break;
    case Cmd::MeasureFinish:
        finishFeature();
        break;
    case Cmd::MeasureDistance:
        construct(FeatureKind::Distance);
        break;
    case Cmd::MeasureAngle:
        construct(FeatureKind::Angle);
        break;
    case Cmd::MeasureIntersection:
        construct(FeatureKind::Intersection);
        break;
    case Cmd::MeasureMidpoint:
        construct(FeatureKind::Midpoint);
        break;
    case Cmd::MeasureBoltCircle:
        construct(FeatureKind::BoltCircle);
        break;
    case Cmd::MeasureAlign:
        align();
        break;
    case Cmd::MeasureClearDatum:
        m_inspection.clearAlignment();
        break;
    case Cmd::MeasureDeleteFeature:
        deleteFeatures();
        break;
    case Cmd::PlanSave:
        savePlan();
        break;
    case Cmd::PlanOpen:
        openPlan();
        break;
    case Cmd::ViewFeatures:
        showFeatures(m_featuresDock->isHidden());
        break;
    case Cmd::FocusFeatures:
        focusFeatures();
        break;
    default:
        return false;
    }
    return true;
}

// The Fit method items are checked at the selected feature's method and
// enabled as its kind allows; the commands on selected features need some.
void MainFrame::updateMeasureCommandState(QAction* action) {
    const int id = action->data().toInt();
    const qsizetype current = currentFeature();
    if (const std::optional<FitMethod> method = fitMethodOf(id)) {
        // `current` is -1 without a selection, and the test before && keeps that from being used
        // as an index. The same flag guards the check mark in the line after next.
        const bool fits = current >= 0 && hasMethod(m_inspection.definition(current).kind, *method);
        action->setEnabled(fits);
        action->setChecked(fits && m_inspection.definition(current).method == *method);
        return;
    }
    switch (id) {
    case Cmd::ViewFeatures:
        action->setChecked(!m_featuresDock->isHidden());
        break;
    case Cmd::MeasureClearDatum:
        action->setEnabled(m_inspection.datum().has_value());
        break;
    case Cmd::MeasureDeleteFeature:
        action->setEnabled(current >= 0);
        break;
    default:
        break;
    }
}

// With several features selected the last entry of the selection counts: for 2 and 5 it is 5.
// Without a selection the result is -1, which callers must test before they use it as an index.
qsizetype MainFrame::currentFeature() const {
    const QList<qsizetype>& selected = m_features->table()->selectedFeatures();
    return selected.isEmpty() ? -1 : selected.last();
}

// Names are handed out because they still mean the same feature after a removal has shifted the
// indexes.
QStringList MainFrame::selectedFeatureNames() const {
    QStringList names;
    for (qsizetype f : m_features->table()->selectedFeatures())
        names.append(m_inspection.definition(f).name);
    return names;
}

// With points selected in the list the feature is made of them; otherwise
// probing begins and the next points taken are its own.
void MainFrame::startFeature(FeatureKind kind) {
    const Language language = m_settings.language;
    showFeatures(true);
    const std::vector<qsizetype> points = m_view->selectedPoints();
    if (points.empty()) {
        // The focus leaves the table before probing starts, so that Enter takes points at once.
        giveKeysToList();
        selectNewFeature(m_inspection.startProbing(kind));
        // The open feature is read without a test, which relies on startProbing having just opened
        // one.
        statusBar()->showMessage(MeasureText::probingStarted.in(language).arg(
            m_inspection.definition(*m_inspection.openFeature()).name));
        return;
    }
    // A refusal leaves the list's selection in place, so that the user can add the points that are
    // missing and try again.
    const Result<qsizetype> made = m_inspection.addFromPoints(kind, points);
    if (made.ok()) {
        m_view->clearSelection(); // used: the next such command probes
        selectNewFeature(made.value());
    } else
        statusBar()->showMessage(made.refusal() == Refusal::TooFewPoints
                                     ? tooFewPointsText(kind, language)
                                     : refusalText(made.refusal(), language));
}

// Points are taken with Enter, which the features table keeps while it has
// the focus: starting to probe or a new list gives the keys back to the list.
void MainFrame::giveKeysToList() {
    // The focus moves only if the table holds it; a focus elsewhere stays where it is.
    if (m_features->table()->hasFocus())
        m_view->setFocus();
}

void MainFrame::finishFeature() {
    const Language language = m_settings.language;
    const std::optional<qsizetype> open = m_inspection.openFeature();
    if (!open) {
        statusBar()->showMessage(MeasureText::nothingOpen.in(language));
        return;
    }
    // Kind and name are read while the feature is still open, since the messages below need them
    // after finishProbing has run.
    const FeatureKind kind = m_inspection.definition(*open).kind;
    const QString name = m_inspection.definition(*open).name;
    const Result<qsizetype> finished = m_inspection.finishProbing();
    if (finished.ok())
        statusBar()->showMessage(MeasureText::finished.in(language).arg(name));
    else if (finished.refusal() == Refusal::TooFewPoints)
        statusBar()->showMessage(tooFewPointsText(kind, language));
    else
        statusBar()->showMessage(refusalText(finished.refusal(), language));
}

void MainFrame::construct(FeatureKind kind) {
    const Language language = m_settings.language;
    // The table is shown even when nothing is selected, so that the user has it in view when the
    // message asks for a selection.
    showFeatures(true);
    const QStringList inputs = selectedFeatureNames();
    if (inputs.isEmpty()) {
        statusBar()->showMessage(MeasureText::selectFeatures.in(language));
        return;
    }
    const Result<qsizetype> made = m_inspection.addConstruction(kind, inputs);
    if (made.ok())
        selectNewFeature(made.value());
    else
        statusBar()->showMessage(MeasureText::notMade.in(language).arg(
            kindText(kind, language), refusalText(made.refusal(), language)));
}

// The datum of the selected line and point-like feature, in either order.
void MainFrame::align() {
    const QList<qsizetype>& selected = m_features->table()->selectedFeatures();
    std::optional<Datum> datum;
    // The line is sorted out from the origin by kind. With a circle at index 1 and a line at index
    // 4, a is no line, so line becomes 4 and origin 1. If neither is a line, b is tried as one and
    // fails the test below, and no datum is made. The datum keeps names, not indexes.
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
    // A wrong selection and an alignment the inspection refuses end in the same message. The order
    // of the tests keeps an empty datum from being read.
    if (!datum || !m_inspection.align(*datum).ok())
        statusBar()->showMessage(MeasureText::alignNeeds.in(m_settings.language));
}

// Only the current feature changes, even if several are selected; its method is also the one the
// menu shows as checked.
void MainFrame::setFitMethod(FitMethod method) {
    const qsizetype current = currentFeature();
    if (current < 0)
        return;
    const Result<bool> set = m_inspection.setMethod(current, method);
    if (!set.ok())
        statusBar()->showMessage(refusalText(set.refusal(), m_settings.language));
}

// The selected features go, with whatever is made of them.
void MainFrame::deleteFeatures() {
    // The names are collected before the first removal, and each is looked up again, because a
    // removal shifts the indexes and can take other selected features with it. If a circle and a
    // distance made from it are both selected, removing the circle also removes the distance,
    // whose name then gives a negative index and is skipped.
    for (const QString& name : selectedFeatureNames())
        if (const qsizetype index = m_inspection.indexOf(name); index >= 0)
            m_inspection.removeFeature(index);
}

void MainFrame::selectNewFeature(qsizetype index) {
    m_features->table()->selectFeature(index);
}

// A docked table heightens the window by its height, so that the list keeps
// its rows; hiding it gives the height back.
void MainFrame::showFeatures(bool show) {
    // Callers ask for the table without knowing whether it is shown. Without this return a second
    // call would add the dock's height to the window again.
    if (show == !m_featuresDock->isHidden())
        return;
    const int separator = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);
    // Measured before the dock is shown or hidden, as its height counts only while it is laid out.
    // A hint of 200 and a separator of 5 make the window 205 higher; a floating dock changes
    // nothing.
    const int added = m_featuresDock->isFloating() ? 0
                      : show                       ? m_featuresDock->sizeHint().height() + separator
                                                   : -(m_featuresDock->height() + separator);
    m_featuresDock->setVisible(show);
    if (!added)
        return;
    // The window grows downwards and moves up only as far as it must. On a screen from 0 to 1079,
    // a frame 700 high at y = 300 that gains 205 becomes 905 high; its top may be at most 175, so
    // it moves there.
    const QRect screen = this->screen()->availableGeometry();
    const QRect frame = frameGeometry();
    const int height = std::min(frame.height() + added, screen.height());
    const int top = std::clamp(frame.y(), screen.top(), screen.bottom() + 1 - height);
    resize(width(), height - (frame.height() - geometry().height()));
    move(frame.x(), top);
}

// F4: the keyboard goes into the table, at its first row when none is current.
void MainFrame::focusFeatures() {
    showFeatures(true);
    FeatureTableView* table = m_features->table();
    // A current row is left alone, so F4 returns to where the user was; an empty table gets the
    // focus without a current cell.
    if (!table->currentIndex().isValid() && table->model()->rowCount() > 0)
        table->setCurrentIndex(table->model()->index(0, FeatureTableModel::Nominal));
    table->setFocus();
}

// Save plan asks for the file each time, starting at the plan last saved or
// opened; the features stay as they are.
void MainFrame::savePlan() {
    const Language language = m_settings.language;
    // The default name is joined directly to m_startDir, which must therefore end in a separator.
    const QString initial = m_planPath.isEmpty() ? m_startDir + "Kelvot.kplan" : m_planPath;
    const QString path =
        m_prompts.saveFileName(MeasureText::planSaveTitle.in(language),
                               qtFileFilter(MeasureText::planFilter.in(language)), initial);
    if (path.isEmpty())
        return;
    // A failed write returns before m_planPath and the saved mark change, so the plan still counts
    // as unsaved and stays in the journal.
    if (const FileWrite written = savePlanFile(path, m_inspection.plan()); !written) {
        m_prompts.message(MeasureText::planNotSaved.in(language) + "\n\n" +
                              Text::notWritten.in(language).arg(path, written.problem),
                          Product::name, UserPrompts::Buttons::Ok, UserPrompts::Icon::Warning);
        return;
    }
    m_planPath = path;
    // The mark comes before journalPlan, which then finds nothing unsaved and hands the journal an
    // empty plan. In the other order the journal would keep a plan that is already in a file.
    m_inspection.setPlanSaved();
    journalPlan();
}

// A plan without features is not worth a question or a journal entry, even if it was modified by
// deleting the last one.
bool MainFrame::planUnsaved() const {
    return m_inspection.planModified() && m_inspection.count() > 0;
}

// The journal keeps the plan while it is in no file.
void MainFrame::journalPlan() {
    m_document.journalPlan(planUnsaved() ? planToJson(m_inspection.plan()) : QByteArray());
}

// A plan that cannot be read changes nothing and says what is wrong with it.
void MainFrame::openPlan() {
    const Language language = m_settings.language;
    // The question comes before the file dialog, so a cancel there ends the command with the
    // present plan untouched.
    if (!offerSavePlan())
        return;
    const QString path = m_prompts.openFileName(
        MeasureText::planOpenTitle.in(language), qtFileFilter(MeasureText::planFilter.in(language)),
        m_planPath.isEmpty() ? m_startDir : QFileInfo(m_planPath).path() + '/');
    if (path.isEmpty())
        return;
    // The file is read in full before anything is replaced; m_planPath moves on only with a plan
    // that was accepted.
    const PlanReading read = readPlanFile(path);
    if (!read.plan) {
        m_prompts.message(MeasureText::planRefused.in(language).arg(read.error), Product::name,
                          UserPrompts::Buttons::Ok, UserPrompts::Icon::Error);
        return;
    }
    m_inspection.setPlan(*read.plan);
    m_planPath = path;
    showFeatures(true);
}

// True lets the caller replace the plan, false tells it to stop.
bool MainFrame::offerSavePlan() {
    if (!planUnsaved())
        return true;
    const Language language = m_settings.language;
    const UserPrompts::Answer answer =
        m_prompts.message(MeasureText::planUnsaved.in(language), Product::name,
                          UserPrompts::Buttons::YesNoCancel, UserPrompts::Icon::Question);
    // The window may begin to shut down while the question is open, so m_shutDown is read after
    // the answer; the answer then no longer matters and no file dialog follows.
    if (m_shutDown || answer == UserPrompts::Answer::No)
        return true;
    if (answer == UserPrompts::Answer::Cancel)
        return false;
    // savePlan returns nothing, so the state is asked again: after a cancelled dialog or a failed
    // write the plan is still unsaved, and the caller is held back.
    savePlan();
    return !planUnsaved();
}
