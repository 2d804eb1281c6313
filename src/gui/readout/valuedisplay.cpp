#include "gui/readout/valuedisplay.h"

#include "gui/common/windows1252.h"

#include <QFontDatabase>
#include <QPainter>

#include <algorithm>

namespace {

// The width a readout is laid out for: a sign, four digits, a decimal mark,
// three decimals and the two blanks that keep it off the right edge.
const QString referenceText = QStringLiteral("-0000.000  ");
constexpr int smallestPixelSize = 6;

QFont withPixelSize(QFont font, int size) {
    font.setPixelSize(size);
    return font;
}

// The largest pixel size, from `largest` down, in which `text` fits `room`.
int fittingPixelSize(const QFont& font, const QString& text, QSize room, int largest) {
    int size = largest;
    for (; size > smallestPixelSize; --size) {
        const QFontMetrics fm(withPixelSize(font, size));
        if (fm.height() <= room.height() && fm.horizontalAdvance(text) <= room.width())
            break;
    }
    return size;
}

} // namespace

ValueDisplay::ValueDisplay(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_textFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_textFont.setBold(true);
}

void ValueDisplay::setText(const QByteArray& text) {
    m_text = text;
    m_shown = decodeWindows1252(text);
    fitFont();
    update();
}

void ValueDisplay::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    m_nominalPixelSize =
        fittingPixelSize(m_textFont, referenceText, contentsRect().size(), contentsRect().height());
    fitFont();
}

void ValueDisplay::fitFont() {
    // Blanks in front do not show in a right-aligned text.
    qsizetype first = 0;
    while (first < m_shown.size() && m_shown[first].isSpace())
        ++first;
    const QString visible = m_shown.mid(first);
    const int size = fittingPixelSize(m_textFont, visible, contentsRect().size(),
                                      std::max(m_nominalPixelSize, smallestPixelSize));
    m_textFont.setPixelSize(size);
}

void ValueDisplay::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setFont(m_textFont);
    painter.drawText(contentsRect(), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     m_shown);
}
