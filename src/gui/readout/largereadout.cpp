#include "gui/readout/largereadout.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QShortcut>

#include <algorithm>

namespace {

constexpr char axisLetters[] = "XYZW";
// The narrowest room a value keeps: a sign and seven digits with a point, so
// that the digits keep their size as a value grows.
constexpr char narrowestValue[] = "-0000.000";
// The axis letter's size beside the digits'.
constexpr double letterScale = 0.45;
// The share of a row's height the digits fill, and of its width the letter and value fill.
constexpr double heightShare = 0.8;
constexpr double widthShare = 0.92;
// The size the font is measured at before it is scaled to the rows.
constexpr int measuredPixels = 100;

QFont scaled(QFont font, double factor) {
    font.setPixelSize(std::max(1, int(font.pixelSize() * factor)));
    return font;
}

} // namespace

LargeReadout::LargeReadout(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, QColor(80, 255, 80));
    setPalette(colours);
    // Escape returns wherever the focus is in the window, while the readout is shown.
    new QShortcut(Qt::Key_Escape, this, this, &LargeReadout::closeRequested);
}

void LargeReadout::setAxisText(int axis, const QByteArray& text) {
    if (m_texts[axis] == text)
        return;
    m_texts[axis] = text;
    update(); // a longer text may make every row smaller
}

void LargeReadout::setAxisCount(int axisCount) {
    m_axisCount = std::clamp(axisCount, 1, int(AxisCount));
    update();
}

QRect LargeReadout::rowRect(int axis) const {
    const int rowHeight = height() / m_axisCount;
    return QRect(0, axis * rowHeight, width(), rowHeight);
}

// A fixed-pitch bold font whose digits fill a row's height, or its width
// where the window is narrow: a value is never cut. The letter is drawn
// smaller, and a space wide, left of the value.
QFont LargeReadout::digitFont() const {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setBold(true);
    font.setPixelSize(measuredPixels);
    const QFontMetricsF metrics(font);
    double widest = metrics.horizontalAdvance(narrowestValue);
    for (int axis = 0; axis < m_axisCount; ++axis)
        widest = std::max(widest, metrics.horizontalAdvance(valueText(axis)));
    const double letter = QFontMetricsF(scaled(font, letterScale)).horizontalAdvance('X');
    const double needed = letter + metrics.horizontalAdvance(' ') + widest;
    const QRect row = rowRect(0);
    const double byHeight =
        row.height() * heightShare / metrics.tightBoundingRect("0123456789").height();
    const double byWidth = row.width() * widthShare / needed;
    return scaled(font, std::min(byHeight, byWidth));
}

QString LargeReadout::valueText(int axis) const {
    return QString::fromLatin1(m_texts[axis]).trimmed();
}

void LargeReadout::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFont digits = digitFont();
    const QFont letter = scaled(digits, letterScale);
    painter.setPen(palette().color(QPalette::WindowText));
    const int side = int(width() * (1 - widthShare) / 2);
    for (int axis = 0; axis < m_axisCount; ++axis) {
        const QRect row = rowRect(axis).adjusted(side, 0, -side, 0);
        painter.setFont(letter);
        painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter,
                         QString(QLatin1Char(axisLetters[axis])));
        painter.setFont(digits);
        painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, valueText(axis));
    }
}
