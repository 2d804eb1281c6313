#include "core/common/product.h"
#include "core/common/texts.h"
#include "core/record/filefilter.h"
#include "core/settings/settingscommands.h"
#include "gui/app/commandarea.h"
#include "gui/app/connectionpane.h"
#include "gui/app/displaycommands.h"
#include "gui/app/journalpane.h"
#include "gui/app/mainframe.h"
#include "gui/app/serverpane.h"
#include "gui/common/widgetprompts.h"
#include "gui/listview/pointlistview.h"
#include "gui/measure/featurespane.h"
#include "gui/measure/featuretableview.h"
#include "gui/measure/measuretexts.h"
#include "gui/measure/probingtexts.h"
#include "gui/plot/plotview.h"
#include "gui/readout/largereadout.h"
#include "gui/readout/readoutbar.h"
#include "gui/results/resultsdock.h"
#include "gui/results/resultstexts.h"

#include <QDockWidget>
#include <QStatusBar>
#include <QTimer>

namespace {

// How long the delete button shows its closed mouth after a delete.
constexpr int deleteIconMs = 100;

} // namespace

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
    connect(&m_document, &PointDocument::titleChanged, this, &MainFrame::showTitle);
    connect(m_features, &FeaturesPane::planTextChanged, this, &MainFrame::showTitle);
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

// The features follow the list; the list names each point's features, the
// plot draws them and the one selected in the table.
void MainFrame::wireInspection() {
    m_inspection.setPoints(&m_document.points());
    connect(&m_document, &PointDocument::pointAdded, &m_inspection, &Inspection::pointAppended);
    connect(&m_document, &PointDocument::lastPointDeleted, &m_inspection,
            &Inspection::lastPointRemoved);
    connect(&m_document, &PointDocument::listReplaced, &m_inspection, &Inspection::listReplaced);
    connect(&m_inspection, &Inspection::featuresReset, this, &MainFrame::showPointNotes);
    connect(&m_inspection, &Inspection::featuresReset, m_view, &PointListView::notesChanged);
    connect(&m_inspection, &Inspection::featureChanged, m_view, &PointListView::notesChanged);
    m_plot->setInspection(&m_inspection);
    connect(&m_inspection, &Inspection::featuresReset, m_plot, &PlotView::featuresChanged);
    connect(&m_inspection, &Inspection::featureChanged, m_plot, &PlotView::featureChanged);

    FeatureTableView* table = m_features->table();
    connect(table, &FeatureTableView::escapePressed, this, [this] { m_view->setFocus(); });
    connect(table, &FeatureTableView::currentFeatureChanged, m_plot, [this](qsizetype feature) {
        m_plot->setSelectedFeature(feature < 0 ? std::nullopt : std::optional(feature));
    });
    connect(m_plot, &PlotView::featureClicked, this, [this](qsizetype feature) {
        m_display->showFeatures(true);
        m_features->table()->selectFeature(feature);
    });
}

// The list, its file and its modified mark; then the plan's file and its
// mark while there is a plan.
void MainFrame::showTitle() {
    const QString plan = m_features->planText();
    setWindowTitle(plan.isEmpty() ? m_document.titleText() : m_document.titleText() + " - " + plan);
}

// The list names each point's features, and how far a stray point lies off
// the one it was taken for, in a column of its own, there while there are
// features.
void MainFrame::showPointNotes() {
    const bool show = m_inspection.count() > 0;
    if (show == m_pointNotesShown)
        return;
    m_pointNotesShown = show;
    if (show)
        m_view->setPointNotes([this](qsizetype point) {
            return pointNote(m_inspection, point, m_settings.language);
        });
    else
        m_view->setPointNotes(nullptr);
}

// A new port or rate reaches the line through a reopen; a number of axes,
// changed or not, rebuilds the readout bar and the list.
void MainFrame::applySettingChange(const SettingChange& change) {
    if (change.reopenPort)
        m_acquisition.reopen();
    if (change.axes) {
        setReadoutActive(true);
        m_view->relayoutRows();
        m_plot->setAxisCount(m_settings.axisCount);
    }
    if (change.language)
        applyLanguage();
}

void MainFrame::applyLanguage() {
    if (m_settings.language != m_shownLanguage) {
        m_shownLanguage = m_settings.language;
        retranslate(m_settings.language);
        m_readoutBar->setCaptions(m_settings.language);
    }
    m_plot->setLanguage(m_settings.language);
    m_connectionPane->setLanguage(m_settings.language);
    m_journalPane->refresh();
    m_serverPane->setLanguage(m_settings.language);
    m_plotDock->setWindowTitle(PlotText::title.in(m_settings.language));
    m_featuresDock->setWindowTitle(MeasureText::dockTitle.in(m_settings.language));
    m_features->setLanguage(m_settings.language);
    m_resultsDock->setWindowTitle(ResultsText::dockTitle.in(m_settings.language));
    m_results->setLanguage(m_settings.language);
    update();
}

void MainFrame::setReadoutActive(bool active) {
    m_readoutBar->setActive(active, m_settings.axisCount);
    m_largeReadout->setAxisCount(m_settings.axisCount);
}

// The areas' popups and actions follow the language in place.
void MainFrame::retranslate(Language language) {
    for (CommandArea* area : m_areas)
        area->retranslate(language);
}

void MainFrame::flashDeleteIcon() {
    m_readoutBar->setDeleteIconDeleting(true);
    // A timer, not a wait: keys and the acquisition's updates go on meanwhile.
    QTimer::singleShot(deleteIconMs, m_readoutBar,
                       [bar = m_readoutBar] { bar->setDeleteIconDeleting(false); });
}

void MainFrame::showAxisReadout(int axis, const QByteArray& text) {
    if (m_acquisition.state().stopRequested)
        return;
    m_readoutBar->setAxisText(axis, text);
    m_largeReadout->setAxisText(axis, text);
    m_plot->setReadout(axis, text);
}

void MainFrame::savePlotImage(const QString& format) {
    const Language language = m_settings.language;
    const Bilingual& filter = format == "svg" ? PlotText::svgFilter : PlotText::pngFilter;
    const QString path =
        m_prompts.saveFileName(PlotText::saveTitle.in(language), qtFileFilter(filter.in(language)),
                               m_startDir + "Kelvot." + format);
    if (path.isEmpty())
        return;
    if (const FileWrite written = m_plot->saveImage(path); !written)
        m_prompts.message(PlotText::notSaved.in(language) + "\n\n" +
                              Text::notWritten.in(language).arg(path, written.problem),
                          Product::name, UserPrompts::Buttons::Ok, UserPrompts::Icon::Warning);
}
