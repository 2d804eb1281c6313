#include "gui/measure/featuretableview.h"

#include "gui/measure/featuretablemodel.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <set>

namespace {

bool isNumberKey(const QKeyEvent* key) {
    const Qt::KeyboardModifiers plain = Qt::ShiftModifier | Qt::KeypadModifier;
    return !(key->modifiers() & ~plain) && key->text().size() == 1 &&
           QStringLiteral("0123456789+-.,").contains(key->text());
}

// Keys that move within the table, which the window would give the list.
bool isMoveKey(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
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

bool FeatureTableView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool editable = currentIndex().flags() & Qt::ItemIsEditable;
        if (state() == EditingState || isMoveKey(key) || (editable && isNumberKey(key))) {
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
    QTableView::keyPressEvent(event);
}
