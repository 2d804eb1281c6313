/*
 * Draws one page of a numbered point list and keeps the scroll position, the selection and the
 * scroll bar in step. Steps, drags and new points go through scrollTo(), where redraw() limits
 * m_topRow, moves the thumb and has relayoutRows() measure the rows again. Painting and hit
 * testing then read m_topRow and m_layout, so a change of font or axis count needs relayoutRows()
 * before they are right. The point list and the settings are held as references and must outlive
 * the view.
 */
#include "gui/listview/pointlistview.h"

#include "core/common/words.h"
#include "core/settings/settings.h"
#include "gui/common/windows1252.h"

#include <QAbstractSlider>
#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// Wide enough for "L12, C3"; longer notes are cut short.
constexpr int noteChars = 8;

} // namespace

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
    // The count as of this drawing: redraw() limits the top row with it, and scrollByAction() and
    // redrawIfPoints() read it to tell whether there is anything to show.
    m_cachedCount = count;
    emit counted(count);

    const QFontMetrics fm(font());
    // Five average characters, or more once the numbers need it: from 1000 on
    // they would lose their first digit.
    const int numberWidth =
        std::max(5 * fm.averageCharWidth(), fm.horizontalAdvance(QString::number(count) + ": "));
    const int noteWidth = m_notes ? noteChars * fm.averageCharWidth() : 0;
    m_layout = layoutPointList(width() - m_scrollBar->width(), height(), fm.height() + fm.leading(),
                               numberWidth, noteWidth, m_settings.axisCount);
    // The rows only: the scroll bar draws itself when its thumb moves.
    update(0, 0, width() - m_scrollBar->width(), height());
    if (count == 0)
        return;
    // The bar's value is the index of the top row, so the last point can be scrolled up to the
    // top. A single point still gets the range 0 to 1.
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

void PointListView::navigate(ListStep step) {
    // Two rows stay in view from page to page: with a pageSpan of 10, rows 0 to 10 are on show,
    // and Page Down moves the top by 9, so the old rows 9 and 10 become the first two.
    const int page = m_layout.pageSpan - 1;
    switch (step) {
    case ListStep::LineDown:
        scrollTo(m_topRow + 1);
        break;
    case ListStep::LineUp:
        scrollTo(m_topRow - 1);
        break;
    case ListStep::PageDown:
        scrollTo(m_topRow + page);
        break;
    case ListStep::PageUp:
        scrollTo(m_topRow - page);
        break;
    case ListStep::First:
    case ListStep::Last:
        break;
    }
}

void PointListView::scrollByAction(int action) {
    if (m_cachedCount > 0) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            navigate(ListStep::LineDown);
            return;
        case QAbstractSlider::SliderSingleStepSub:
            navigate(ListStep::LineUp);
            return;
        case QAbstractSlider::SliderPageStepAdd:
            navigate(ListStep::PageDown);
            return;
        case QAbstractSlider::SliderPageStepSub:
            navigate(ListStep::PageUp);
            return;
        case QAbstractSlider::SliderMove:
            // At this signal the slider has moved, but value() still holds the old position.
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
    // The new point has the index countBefore. With 30 points before it and a pageSpan of 10 the
    // top row becomes 20, and index 30 lands in row 10, the lowest.
    scrollTo(countBefore > m_layout.pageSpan ? countBefore - m_layout.pageSpan : 0);
}

void PointListView::showAfterDelete() {
    const int count = int(m_points.size());
    // Set before scrollTo(), whose clamp would otherwise still allow the count from before the
    // deletion.
    m_cachedCount = count;
    const qsizetype chosen = m_selection.count();
    m_selection.truncate(count);
    if (m_selection.count() != chosen)
        emit selectionChanged();
    // With 20 points left and a pageSpan of 10 the top row is 10, and the last point, index 19,
    // lands in row 9, above an empty lowest row.
    scrollTo(count > m_layout.pageSpan ? count - m_layout.pageSpan : 0);
}

void PointListView::showFromTop() {
    // The chosen indexes belong to the replaced list and mean nothing in the new one.
    clearSelection();
    m_topRow = 0;
    relayoutRows();
}

// A point already on the page changes nothing here, not even by a repaint, so a caller that
// changed how it looks calls update() itself.
void PointListView::scrollToPoint(int index) {
    if (index < m_topRow)
        scrollTo(index);
    else if (index > m_topRow + m_layout.pageSpan)
        scrollTo(index - m_layout.pageSpan);
}

std::optional<PointListView::RowCells> PointListView::rowCells(int row) const {
    const qsizetype p = qsizetype(m_topRow) + row;
    // Rows run from 0 to pageSpan, both included. A top row equal to the count has no point even
    // in row 0, which leaves the page blank.
    if (row < 0 || row > m_layout.pageSpan || p >= m_points.size())
        return std::nullopt;
    return pointCells(p, m_layout.columns);
}

// The axis cells are views, not copies, so the result must be used before the bytes they look at
// change. A point with fewer words than columns gets 0 in the rest: two words in three columns
// show 0 in the third.
PointListView::RowCells PointListView::pointCells(qsizetype index, int columns) const {
    RowCells cells;
    cells.number = QByteArray::number(index + 1) + ": ";
    const Words words = splitWords(m_points.at(index), columns, shownWordMax);
    cells.columns = columns;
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

QRect PointListView::noteRect(int row) const {
    const PointListLayout& l = m_layout;
    return QRect(l.right - l.noteWidth, l.top + row * l.rowHeight, l.noteWidth, l.rowHeight);
}

const CellPainter& PointListView::cellPainter() {
    // Kept between paints and made again only when the widget's font is another one.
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
    const CellPainter& cells = cellPainter();
    const QColor lineColor(128, 128, 128);
    for (int row = 0; texts; texts = rowCells(++row)) {
        // The background comes first, as it would cover the cells, and it sets the pen for the
        // row.
        paintRowBackground(painter, row);
        cells.draw(painter, cellRect(row, 0), texts->number);
        for (int k = 0; k < texts->columns; ++k)
            cells.draw(painter, cellRect(row, k + 1), texts->axes[k]);
        if (m_notes)
            paintNote(painter, cells, row);
        // The separator from left to right, both included, as a rectangle
        // one pixel high: filled at a fraction of the cost of a line.
        const int bottom = m_layout.top + (row + 1) * m_layout.rowHeight;
        painter.fillRect(m_layout.left, bottom, m_layout.right - m_layout.left + 1, 1, lineColor);
    }
}

void PointListView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int barWidth = m_scrollBar->sizeHint().width();
    // Placed before the rows are laid out, since the layout takes the bar's width off the list
    // area.
    m_scrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    redrawIfPoints();
}

// A chosen row is filled in the highlight colour between its separators.
void PointListView::paintRowBackground(QPainter& painter, int row) {
    const bool chosen = m_selection.isSelected(qsizetype(m_topRow) + row);
    if (chosen) {
        // With a top of 10 and rows 20 high, row 0 fills y 11 to 29; its separator is at 30, and
        // the fill of row 1 starts at 31.
        const int top = m_layout.top + row * m_layout.rowHeight + 1;
        painter.fillRect(m_layout.left, top, m_layout.right - m_layout.left + 1,
                         m_layout.rowHeight - 1, palette().color(QPalette::Highlight));
    }
    // Set for each row, as the row before may have left the other colour.
    painter.setPen(palette().color(chosen ? QPalette::HighlightedText : QPalette::Text));
}

void PointListView::paintNote(QPainter& painter, const CellPainter& cells, int row) {
    const QString note = m_notes(qsizetype(m_topRow) + row);
    if (note.isEmpty())
        return;
    const QRect cell = noteRect(row).adjusted(fontMetrics().averageCharWidth(), 0, 0, 0);
    cells.drawElided(painter, cell, note);
}

void PointListView::setPointNotes(std::function<QString(qsizetype)> notes) {
    m_notes = std::move(notes);
    relayoutRows();
}

void PointListView::notesChanged() {
    update();
}

qsizetype PointListView::pointAtY(int y) const {
    // Tested before the division, which rounds toward zero and would give row 0 for a y just above
    // the list.
    if (y < m_layout.top)
        return -1;
    const int row = (y - m_layout.top) / m_layout.rowHeight;
    const qsizetype p = qsizetype(m_topRow) + row;
    return row <= m_layout.pageSpan && p < m_points.size() ? p : -1;
}

void PointListView::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const qsizetype p = pointAtY(event->position().toPoint().y());
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (p < 0) {
        if (!(mods & (Qt::ShiftModifier | Qt::ControlModifier)))
            clearSelection();
        return;
    }
    if (mods & Qt::ShiftModifier)
        m_selection.extendTo(p);
    else if (mods & Qt::ControlModifier)
        m_selection.toggle(p);
    else
        m_selection.selectOnly(p);
    update();
    emit selectionChanged();
}

void PointListView::clearSelection() {
    // The anchor goes in any case; the repaint and the signal are for a selection that had points.
    const bool had = !m_selection.isEmpty();
    m_selection.clear();
    if (had) {
        update();
        emit selectionChanged();
    }
}

void PointListView::extendSelection(ListStep step) {
    const qsizetype count = m_points.size();
    if (count == 0)
        return;
    // With 20 points and no anchor, a step up starts at index 19 and moves to 18, so the points
    // numbered 19 and 20 are chosen.
    if (!m_selection.hasAnchor())
        m_selection.setAnchor(count - 1);
    const qsizetype from = m_selection.current();
    const qsizetype page = std::max(1, m_layout.pageSpan - 1);
    qsizetype to = from;
    switch (step) {
    case ListStep::LineDown:
        to = from + 1;
        break;
    case ListStep::LineUp:
        to = from - 1;
        break;
    case ListStep::PageDown:
        to = from + page;
        break;
    case ListStep::PageUp:
        to = from - page;
        break;
    case ListStep::First:
        to = 0;
        break;
    case ListStep::Last:
        to = count - 1;
        break;
    }
    m_selection.extendTo(std::clamp(to, qsizetype(0), count - 1));
    scrollToPoint(int(m_selection.current()));
    // Needed because scrollToPoint() draws nothing when the point is already on the page.
    update();
    emit selectionChanged();
}

QString PointListView::selectionText() const {
    QString text;
    for (const qsizetype p : m_selection.points()) {
        // The points come in ascending order, so those after this one are past the end as well.
        if (p >= m_points.size())
            break;
        const RowCells cells = pointCells(p, m_settings.axisCount);
        text += QString::number(p + 1);
        for (int k = 0; k < cells.columns; ++k)
            text += '\t' + decodeWindows1252(cells.axes[k]);
        text += '\n';
    }
    return text;
}

void PointListView::copySelection() const {
    const QString text = selectionText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}
