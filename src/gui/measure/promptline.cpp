#include "gui/measure/promptline.h"

#include <QPainter>

PromptLine::PromptLine(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // It fills its background itself, so that what lies behind it (the
    // dock's frame) need not be painted again at every new text.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PromptLine::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    update();
}

QSize PromptLine::sizeHint() const {
    return {fontMetrics().averageCharWidth() * 30, fontMetrics().height()};
}

QSize PromptLine::minimumSizeHint() const {
    return {0, fontMetrics().height()};
}

void PromptLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
}
