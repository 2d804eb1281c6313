#include "gui/listview/pointlistview.h"

#include "core/common/commandids.h"
#include "core/common/words.h"
#include "core/settings/settings.h"
#include "gui/common/windows1252.h"

#include <QAbstractSlider>
#include <QPainter>
#include <QScrollBar>

PointListView::PointListView(const PointList& points, const Settings& settings, QWidget* parent)
    : QWidget(parent), m_points(points), m_settings(settings),
      m_scrollBar(new ListScrollBar(this)) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // The frame passes its focus on to the view, so that no button of the
    // readout bar holds the focus, where Space would press it.
    setFocusPolicy(Qt::StrongFocus);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, &PointListView::scrollByAction);
}

void PointListView::relayoutRows() {
    const int count = int(m_points.size());
    m_cachedCount = count;
    emit counted(count);

    const QFontMetrics fm(font());
    // Five average characters, or more once the numbers need it: from 1000 on
    // they would lose their first digit.
    const int numberWidth =
        std::max(5 * fm.averageCharWidth(), fm.horizontalAdvance(QString::number(count) + ": "));
    m_layout = layoutPointList(width() - m_scrollBar->width(), height(), fm.height() + fm.leading(),
                               numberWidth, m_settings.axisCount);
    // The rows only: the scroll bar draws itself when its thumb moves.
    update(0, 0, width() - m_scrollBar->width(), height());
    if (count == 0)
        return;
    m_scrollBar->setRange(0, count > 1 ? count - 1 : 1);
    m_scrollBar->setPageStep(std::max(1, m_layout.pageSpan));
}

void PointListView::redraw() {
    // The count itself is allowed: the table then shows no point.
    m_topRow = std::clamp(m_topRow, 0, m_cachedCount);
    m_scrollBar->setValue(m_topRow);
    relayoutRows();
}

void PointListView::scrollTo(int row) {
    m_topRow = row;
    redraw();
}

void PointListView::navigate(int command) {
    const int page = m_layout.pageSpan - 1;
    switch (command) {
    case Cmd::LineDown:
        scrollTo(m_topRow + 1);
        break;
    case Cmd::LineUp:
        scrollTo(m_topRow - 1);
        break;
    case Cmd::PageDown:
        scrollTo(m_topRow + page);
        break;
    case Cmd::PageUp:
        scrollTo(m_topRow - page);
        break;
    default:
        break;
    }
}

void PointListView::scrollByAction(int action) {
    if (m_cachedCount > 0) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            navigate(Cmd::LineDown);
            return;
        case QAbstractSlider::SliderSingleStepSub:
            navigate(Cmd::LineUp);
            return;
        case QAbstractSlider::SliderPageStepAdd:
            navigate(Cmd::PageDown);
            return;
        case QAbstractSlider::SliderPageStepSub:
            navigate(Cmd::PageUp);
            return;
        case QAbstractSlider::SliderMove:
            scrollTo(m_scrollBar->sliderPosition());
            return;
        default:
            break;
        }
    }
    // Ignored (to top, to bottom, or nothing to scroll): the thumb stays
    // where the list is, though the slider has moved itself.
    m_scrollBar->setValue(m_topRow);
}

void PointListView::redrawIfPoints() {
    if (m_cachedCount > 0)
        relayoutRows();
}

void PointListView::showNewPoint(int countBefore) {
    scrollTo(countBefore > m_layout.pageSpan ? countBefore - m_layout.pageSpan : 0);
}

void PointListView::showAfterDelete() {
    const int count = int(m_points.size());
    m_cachedCount = count;
    scrollTo(count > m_layout.pageSpan ? count - m_layout.pageSpan : 0);
}

void PointListView::showFromTop() {
    m_topRow = 0;
    relayoutRows();
}

void PointListView::scrollToPoint(int index) {
    if (index < m_topRow)
        scrollTo(index);
    else if (index > m_topRow + m_layout.pageSpan)
        scrollTo(index - m_layout.pageSpan);
}

std::optional<PointListView::RowCells> PointListView::rowCells(int row) const {
    const qsizetype p = qsizetype(m_topRow) + row;
    if (row < 0 || row > m_layout.pageSpan || p >= m_points.size())
        return std::nullopt;
    RowCells cells;
    cells.number = QByteArray::number(p + 1) + ": ";
    const Words words = splitWords(m_points.at(p), m_layout.columns, shownWordMax);
    cells.columns = m_layout.columns;
    for (int k = 0; k < cells.columns; ++k)
        cells.axes[k] = k < words.count ? words.words[k] : QByteArrayView("0");
    return cells;
}

QStringList PointListView::rowTexts(int row) const {
    const std::optional<RowCells> cells = rowCells(row);
    if (!cells)
        return {};
    QStringList texts{QString::fromLatin1(cells->number)};
    for (int k = 0; k < cells->columns; ++k)
        texts << decodeWindows1252(cells->axes[k]);
    return texts;
}

QRect PointListView::cellRect(int row, int cell) const {
    const PointListLayout& l = m_layout;
    const int y = l.top + row * l.rowHeight;
    if (cell == 0)
        return QRect(l.left, y, l.numberWidth, l.rowHeight);
    const int x = l.left + l.numberWidth + (cell - 1) * l.columnWidth;
    return QRect(x, y, l.columnWidth, l.rowHeight);
}

const CellPainter& PointListView::cellPainter() {
    if (!m_cellPainter || m_cellPainter->font() != font())
        m_cellPainter.emplace(font());
    return *m_cellPainter;
}

void PointListView::paintEvent(QPaintEvent*) {
    // Only the rows on the page are drawn, however long the list is.
    std::optional<RowCells> texts = rowCells(0);
    if (!texts)
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    const CellPainter& cells = cellPainter();
    const QColor lineColor(128, 128, 128);
    for (int row = 0; texts; texts = rowCells(++row)) {
        cells.draw(painter, cellRect(row, 0), texts->number);
        for (int k = 0; k < texts->columns; ++k)
            cells.draw(painter, cellRect(row, k + 1), texts->axes[k]);
        // The separator from left to right, both included, as a rectangle
        // one pixel high: filled at a fraction of the cost of a line.
        const int bottom = m_layout.top + (row + 1) * m_layout.rowHeight;
        painter.fillRect(m_layout.left, bottom, m_layout.right - m_layout.left + 1, 1, lineColor);
    }
}

void PointListView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int barWidth = m_scrollBar->sizeHint().width();
    m_scrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    redrawIfPoints();
}
