/*
 * Spares the vertical scroll bar needless repaints: each paint stores the look it drew, and a
 * later slider change reaches the base class only when the look has changed since then.
 */
#include "gui/listview/listscrollbar.h"

#include <QStyle>
#include <QStyleOptionSlider>

ListScrollBar::ListScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

ListScrollBar::Look ListScrollBar::look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect thumb =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    // The arrows may look different at either end of the range.
    return {thumb, value() == minimum(), value() == maximum()};
}

void ListScrollBar::sliderChange(SliderChange change) {
    // A change of orientation passes even when the look compares equal.
    if (change == SliderOrientationChange || look() != m_drawn)
        QScrollBar::sliderChange(change);
}

void ListScrollBar::paintEvent(QPaintEvent* event) {
    m_drawn = look();
    QScrollBar::paintEvent(event);
}
