#include "gui/measure/featuretableview.h"

#include "gui/measure/featuretablemodel.h"
#include "gui/measure/measuretexts.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <set>

namespace {

// While the table has the focus it takes every plain key, so that nothing
// typed into it reaches the window's single-key commands: a digit or a letter
// would zero an axis on the controller and Enter would take a point. Function
// keys, Escape and keys with Ctrl or Alt keep their window-wide meaning.
bool isTableKey(const QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35)
        return false;
    return key->key() != Qt::Key_Escape;
}

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

FeatureTableView::FeatureTableView(FeatureTableModel* model, QWidget* parent)
    : QTableView(parent), m_model(model) {
    setModel(model);
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(FeatureTableModel::State, QHeaderView::Interactive);
    // Wide enough for the longer of the usual states.
    setColumnWidth(
        FeatureTableModel::State,
        fontMetrics().horizontalAdvance(MeasureText::probing.in(Language::German).arg(1000)) +
            2 * fontMetrics().averageCharWidth());
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FeatureTableView::followSelection);
    connect(model, &QAbstractItemModel::modelReset, this, &FeatureTableView::followSelection);
}

// The selected features are kept in the order they were first selected;
// features selected together come in the table's order.
void FeatureTableView::followSelection() {
    const qsizetype before = m_order.isEmpty() ? -1 : m_order.last();
    std::set<qsizetype> selected;
    QList<qsizetype> added;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        const qsizetype f = m_model->featureOfRow(index.row());
        if (f >= 0 && selected.insert(f).second && !m_order.contains(f))
            added.append(f);
    }
    m_order.removeIf([&](qsizetype f) { return !selected.contains(f); });
    std::sort(added.begin(), added.end());
    m_order.append(added);
    const qsizetype now = m_order.isEmpty() ? -1 : m_order.last();
    if (now != before)
        emit currentFeatureChanged(now);
}

void FeatureTableView::selectFeature(qsizetype feature) {
    const int first = m_model->firstRowOf(feature);
    if (first < 0) {
        clearSelection();
        return;
    }
    int last = first;
    while (m_model->featureOfRow(last + 1) == feature)
        ++last;
    const QItemSelection rows(m_model->index(first, 0),
                              m_model->index(last, FeatureTableModel::ColumnCount - 1));
    selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    selectionModel()->setCurrentIndex(m_model->index(first, FeatureTableModel::Nominal),
                                      QItemSelectionModel::NoUpdate);
    scrollTo(m_model->index(first, 0));
}

void FeatureTableView::takeKeys() {
    const qsizetype feature =
        m_order.isEmpty() ? m_model->featureOfRow(0) : qsizetype(m_order.last());
    if (feature >= 0) {
        if (m_order.isEmpty())
            selectFeature(feature);
        const int row = m_model->firstRowOf(feature);
        for (int column = 0; column < FeatureTableModel::ColumnCount; ++column) {
            const QModelIndex cell = m_model->index(row, column);
            if (cell.flags() & Qt::ItemIsEditable) {
                selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
                scrollTo(cell);
                break;
            }
        }
    }
    setFocus(Qt::ShortcutFocusReason);
}

QSize FeatureTableView::sizeHint() const {
    constexpr int fewest = 8;
    constexpr int most = 20;
    const int rows = std::clamp(m_model->rowCount(), fewest, most);
    const int frame = 2 * frameWidth();
    return {QTableView::sizeHint().width(), horizontalHeader()->sizeHint().height() +
                                                rows * verticalHeader()->defaultSectionSize() +
                                                horizontalScrollBar()->sizeHint().height() + frame};
}

bool FeatureTableView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (state() == EditingState || isTableKey(key)) {
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

void FeatureTableView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && state() != EditingState) {
        emit escapePressed();
        return;
    }
    if (isEnter(event) && state() != EditingState) {
        if (currentIndex().flags() & Qt::ItemIsEditable)
            edit(currentIndex());
        return;
    }
    QTableView::keyPressEvent(event);
}

// Styles draw the current cell's focus only after a key moved the focus, and
// a selected row hides it: the frame shows the cell a typed number goes into.
void FeatureTableView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !current.isValid())
        return;
    QPainter painter(viewport());
    const bool selected = selectionModel()->isSelected(current);
    painter.setPen(
        QPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(visualRect(current)).adjusted(1, 1, -1, -1));
}
