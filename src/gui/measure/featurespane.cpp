/*
 * Shows the plan, the datum and the next probing step above the features table, all read from the
 * inspection. Signals of the inspection lead to showPlan() or showPrompt(), which build their text
 * anew and compare it with the label. The labels thus hold the last text sent, and planTextChanged
 * and promptChanged go out only when the words differ.
 */
#include "gui/measure/featurespane.h"

#include "core/inspection/inspection.h"
#include "gui/measure/featuretablemodel.h"
#include "gui/measure/featuretableview.h"
#include "gui/measure/measuretexts.h"
#include "gui/measure/probingtexts.h"
#include "gui/measure/promptline.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

FeaturesPane::FeaturesPane(Inspection& inspection, QWidget* parent)
    : QWidget(parent), m_inspection(inspection), m_model(new FeatureTableModel(inspection, this)),
      m_table(new FeatureTableView(m_model, this)), m_plan(new QLabel(this)),
      m_datum(new QLabel(this)), m_prompt(new PromptLine(this)) {
    QFont bold = m_prompt->font();
    bold.setBold(true);
    m_prompt->setFont(bold);
    auto* heading = new QHBoxLayout;
    heading->addWidget(m_plan);
    heading->addStretch();
    heading->addWidget(m_datum);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(heading);
    layout->addWidget(m_prompt);
    layout->addWidget(m_table);
    // Focus given to the pane lands in the table.
    setFocusProxy(m_table);
    connect(&m_inspection, &Inspection::planChanged, this, &FeaturesPane::showPlan);
    connect(&m_inspection, &Inspection::featuresReset, this, &FeaturesPane::showPlan);
    connect(&m_inspection, &Inspection::featuresReset, this, &FeaturesPane::showPrompt);
    connect(&m_inspection, &Inspection::featureChanged, this, &FeaturesPane::showPrompt);
    connect(&m_inspection, &Inspection::nextPointChanged, this, &FeaturesPane::showPrompt);
    // The first texts go out before anyone can connect to the pane's signals, so an owner reads
    // them from planText() and promptText().
    showPlan();
    showPrompt();
}

QString FeaturesPane::datumText() const {
    const std::optional<Datum> datum = m_inspection.datum();
    return datum ? MeasureText::datum.in(m_language).arg(datum->line, datum->origin)
                 : MeasureText::machineCoordinates.in(m_language);
}

// "Plan: part.kplan", with " *" while it holds changes not in that file;
// nothing before a plan has features or a file.
QString FeaturesPane::planText() const {
    const QString mark = m_inspection.planModified() ? QStringLiteral(" *") : QString();
    if (!m_planFile.isEmpty())
        return MeasureText::plan.in(m_language).arg(QFileInfo(m_planFile).fileName()) + mark;
    return m_inspection.count() > 0 ? MeasureText::planInNoFile.in(m_language) + mark : QString();
}

QString FeaturesPane::promptText() const {
    return m_prompt->text();
}

void FeaturesPane::setLanguage(Language language) {
    // Set first, as both show functions read it.
    m_language = language;
    m_model->setLanguage(language);
    showPlan();
    showPrompt();
}

void FeaturesPane::setPlanFile(const QString& path) {
    // Only the file's name is shown: a move from a/part.kplan to b/part.kplan leaves the text as
    // it is and sends no signal.
    m_planFile = path;
    showPlan();
}

void FeaturesPane::showPlan() {
    // Done before the early return, since the datum can change while the plan's text stays the
    // same.
    m_datum->setText(datumText());
    const QString plan = planText();
    if (plan == m_plan->text())
        return;
    m_plan->setText(plan);
    emit planTextChanged(plan);
}

void FeaturesPane::showPrompt() {
    const QString prompt = nextPointPrompt(m_inspection, m_language);
    if (prompt == m_prompt->text())
        return;
    m_prompt->setText(prompt);
    emit promptChanged(prompt);
}
