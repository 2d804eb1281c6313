#include "gui/listview/kelvotview.h"

#include "core/common/words.h"
#include "gui/common/windows1252.h"

#include <QPainter>
#include <QScrollBar>

CKelvotView::CKelvotView(QWidget* parent)
    : QWidget(parent), m_scrollBar(new QScrollBar(Qt::Vertical, this)) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // The frame passes its focus on to the view, so that no button of the
    // readout bar holds the focus, where Space would press it.
    setFocusPolicy(Qt::StrongFocus);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    connect(m_scrollBar, &QScrollBar::actionTriggered, this,
            [this](int action) { emit scrollRequested(action, m_scrollBar->sliderPosition()); });
}

QSize CKelvotView::listAreaSize() const {
    return QSize(width() - m_scrollBar->width(), height());
}

void CKelvotView::showPoints(const PointList& points, int topRow, const PointListLayout& layout) {
    m_points = &points;
    m_topRow = topRow;
    m_layout = layout;
    update();
}

QStringList CKelvotView::rowTexts(int row) const {
    const qsizetype p = qsizetype(m_topRow) + row;
    if (!m_points || row < 0 || row > m_layout.pageSpan || p >= m_points->size())
        return {};
    QStringList texts{QString::number(p + 1) + QStringLiteral(": ")};
    const Words words = splitWords(m_points->at(p), m_layout.columns, shownWordMax);
    for (int k = 0; k < m_layout.columns; ++k)
        texts << (k < words.count ? decodeWindows1252(words.words[k]) : QStringLiteral("0"));
    return texts;
}

QRect CKelvotView::cellRect(int row, int cell) const {
    const PointListLayout& l = m_layout;
    const int y = l.top + row * l.rowHeight;
    if (cell == 0)
        return QRect(l.left, y, l.numberWidth, l.rowHeight);
    const int x = l.left + l.numberWidth + (cell - 1) * l.columnWidth;
    return QRect(x, y, l.columnWidth, l.rowHeight);
}

void CKelvotView::paintEvent(QPaintEvent*) {
    // Only the rows on the page are drawn, however long the list is.
    QPainter painter(this);
    const QPen textPen(palette().color(QPalette::Text));
    const QPen linePen(QColor(128, 128, 128), 1);
    for (int row = 0; row <= m_layout.pageSpan; ++row) {
        const QStringList texts = rowTexts(row);
        if (texts.isEmpty())
            break;
        painter.setPen(textPen);
        for (int cell = 0; cell < texts.size(); ++cell)
            painter.drawText(cellRect(row, cell),
                             Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, texts[cell]);
        const int bottom = m_layout.top + (row + 1) * m_layout.rowHeight;
        painter.setPen(linePen);
        painter.drawLine(m_layout.left, bottom, m_layout.right, bottom);
    }
}

void CKelvotView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int barWidth = m_scrollBar->sizeHint().width();
    m_scrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    emit resized();
}
