/*
 * Shows the points as numbered rows with a scroll bar that the view controls itself. Moves of the
 * list go mostly through scrollTo() and SetTopRow(), which limit the top row, set the thumb and
 * call DrawPointList(); that method takes the new count, works out the layout and asks for a
 * repaint. Painting reads only the stored layout and top row, so a change to the points shows
 * correctly after one of these calls. Points and settings are held by reference and must outlive
 * the view.
 */
#include "gui/listview/kelvotview.h"

#include "core/common/commandids.h"
#include "core/common/words.h"
#include "core/settings/settings.h"
#include "gui/common/windows1252.h"

#include <QAbstractSlider>
#include <QPainter>
#include <QScrollBar>

CKelvotView::CKelvotView(const PointList& points, const Settings& settings, QWidget* parent)
    : QWidget(parent), m_points(points), m_settings(settings),
      m_scrollBar(new QScrollBar(Qt::Vertical, this)) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // The frame passes its focus on to the view, so that no button of the
    // readout bar holds the focus, where Space would press it.
    setFocusPolicy(Qt::StrongFocus);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    // actionTriggered() comes from the user's actions and not from setValue(), so the view can set
    // the thumb without being called back.
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, &CKelvotView::OnVScroll);
}

void CKelvotView::DrawPointList() {
    const int count = int(m_points.size());
    // The count is kept because scrolling limits the top row by it and resizing uses it to see
    // whether there is anything to lay out.
    m_cachedCount = count;
    emit counted(count);

    const QFontMetrics fm(font());
    // Five average characters, or more once the numbers need it: from 1000 on
    // they would lose their first digit.
    const int numberWidth = std::max(5 * fm.averageCharWidth(),
                                     fm.horizontalAdvance(QString::number(count) + ": "));
    // The scroll bar's width is taken off first, so the columns do not run beneath it.
    m_layout = layoutPointList(width() - m_scrollBar->width(), height(),
                               fm.height() + fm.leading(), numberWidth, m_settings.axisCount);
    update();
    if (count == 0)
        return;
    // The value is the index of the top row: five points give 0 to 4. A single point still gets
    // the range 0 to 1.
    m_scrollBar->setRange(0, count > 1 ? count - 1 : 1);
    m_scrollBar->setPageStep(std::max(1, m_layout.pageSpan));
}

void CKelvotView::SetTopRow() {
    // The count itself is allowed: the table then shows no point.
    m_topRow = std::clamp(m_topRow, 0, m_cachedCount);
    m_scrollBar->setValue(m_topRow);
    DrawPointList();
}

void CKelvotView::scrollTo(int row) {
    m_topRow = row;
    SetTopRow();
}

void CKelvotView::OnNavigate(int command) {
    // pageSpan is the index of the last row on the page, so a page shows pageSpan + 1 rows. With a
    // span of 10 the list moves by 9: after rows 0 to 10 come 9 to 19, and two rows stay in sight.
    const int page = m_layout.pageSpan - 1;
    switch (command) {
    case Cmd::LineDown: scrollTo(m_topRow + 1); break;
    case Cmd::LineUp: scrollTo(m_topRow - 1); break;
    case Cmd::PageDown: scrollTo(m_topRow + page); break;
    case Cmd::PageUp: scrollTo(m_topRow - page); break;
    default: break;
    }
}

void CKelvotView::OnVScroll(int action) {
    if (m_cachedCount > 0) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: OnNavigate(Cmd::LineDown); return;
        case QAbstractSlider::SliderSingleStepSub: OnNavigate(Cmd::LineUp); return;
        case QAbstractSlider::SliderPageStepAdd: OnNavigate(Cmd::PageDown); return;
        case QAbstractSlider::SliderPageStepSub: OnNavigate(Cmd::PageUp); return;
        // While this signal runs, the bar has not yet taken over its new value, so the slider's
        // position is read instead.
        case QAbstractSlider::SliderMove: scrollTo(m_scrollBar->sliderPosition()); return;
        default: break;
        }
    }
    // Ignored (to top, to bottom, or nothing to scroll): the thumb stays
    // where the list is, though the slider has moved itself.
    m_scrollBar->setValue(m_topRow);
}

void CKelvotView::RedrawIfPoints() {
    if (m_cachedCount > 0)
        DrawPointList();
}

void CKelvotView::ShowNewPoint(int countBefore) {
    // Puts the point with index countBefore in the last row. With a span of 10 and 15 points
    // before, the top is 5 and the page ends at index 15; up to 10 points before, the list stays
    // at the top.
    scrollTo(countBefore > m_layout.pageSpan ? countBefore - m_layout.pageSpan : 0);
}

void CKelvotView::ShowAfterDelete() {
    const int count = int(m_points.size());
    // Updated ahead of the scrolling, because SetTopRow() limits the top row by this count.
    m_cachedCount = count;
    // One row stays free below the last point: with a span of 10 and 15 points left, the page
    // begins at 5 and the last point, index 14, is in the last row but one.
    scrollTo(count > m_layout.pageSpan ? count - m_layout.pageSpan : 0);
}

void CKelvotView::ShowFromTop() {
    m_topRow = 0;
    DrawPointList();
}

// Scrolls no further than needed, and not at all for a point on the page. With a span of 10 and
// the top at 0, index 14 moves the top to 4, so that the point is in the last row.
void CKelvotView::ScrollToPoint(int index) {
    if (index < m_topRow)
        scrollTo(index);
    else if (index > m_topRow + m_layout.pageSpan)
        scrollTo(index - m_layout.pageSpan);
}

QStringList CKelvotView::rowTexts(int row) const {
    const qsizetype p = qsizetype(m_topRow) + row;
    // An empty list means that the row is off the page or past the last point; paintEvent() stops
    // at it.
    if (row < 0 || row > m_layout.pageSpan || p >= m_points.size())
        return {};
    QStringList texts{QString::number(p + 1) + QStringLiteral(": ")};
    const Words words = splitWords(m_points.at(p), m_layout.columns, shownWordMax);
    // A point with fewer words than there are columns is filled up with "0", so each row has one
    // cell per column besides its number.
    for (int k = 0; k < m_layout.columns; ++k)
        texts << (k < words.count ? decodeWindows1252(words.words[k]) : QStringLiteral("0"));
    return texts;
}

QRect CKelvotView::cellRect(int row, int cell) const {
    const PointListLayout& l = m_layout;
    const int y = l.top + row * l.rowHeight;
    if (cell == 0)
        return QRect(l.left, y, l.numberWidth, l.rowHeight);
    // Cell 0 is the number, so the columns count from 1. With left 4, number width 40 and column
    // width 60, cell 2 starts at 4 + 40 + 60 = 104.
    const int x = l.left + l.numberWidth + (cell - 1) * l.columnWidth;
    return QRect(x, y, l.columnWidth, l.rowHeight);
}

void CKelvotView::paintEvent(QPaintEvent*) {
    // Only the rows on the page are drawn, however long the list is.
    QPainter painter(this);
    const QPen textPen(palette().color(QPalette::Text));
    const QPen linePen(QColor(128, 128, 128), 1);
    // The bound is included, since pageSpan is itself the index of a row.
    for (int row = 0; row <= m_layout.pageSpan; ++row) {
        const QStringList texts = rowTexts(row);
        if (texts.isEmpty())
            break;
        painter.setPen(textPen);
        for (int cell = 0; cell < texts.size(); ++cell)
            painter.drawText(cellRect(row, cell),
                             Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, texts[cell]);
        // This is the top edge of the next row, so the line lies just below this row's cells.
        const int bottom = m_layout.top + (row + 1) * m_layout.rowHeight;
        painter.setPen(linePen);
        painter.drawLine(m_layout.left, bottom, m_layout.right, bottom);
    }
}

void CKelvotView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int barWidth = m_scrollBar->sizeHint().width();
    // The bar gets its size before the layout is made, because DrawPointList() subtracts the bar's
    // current width.
    m_scrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    RedrawIfPoints();
}
