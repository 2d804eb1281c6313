#include "gui/readout/largereadout.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr char axisLetters[] = "XYZW";
// The narrowest room a row keeps: the letter, a sign and seven digits with a point,
// so that the digits keep their size as a value grows.
constexpr char widestRow[] = "X -0000.000";
// Room around each row, as a share of its height.
constexpr double rowMargin = 0.08;

} // namespace

LargeReadout::LargeReadout(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, QColor(80, 255, 80));
    setPalette(colours);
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
// where the window is narrow: a value is never cut.
QFont LargeReadout::digitFont() const {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setBold(true);
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    const QRect row = rowRect(0);
    const double usable = 1 - 2 * rowMargin;
    const double byHeight = row.height() * usable / metrics.height();
    double widest = metrics.horizontalAdvance(widestRow);
    for (int axis = 0; axis < m_axisCount; ++axis)
        widest = std::max(widest, metrics.horizontalAdvance("X  " + valueText(axis)));
    const double byWidth = row.width() * usable / widest;
    font.setPixelSize(std::max(1, int(100 * std::min(byHeight, byWidth))));
    return font;
}

QString LargeReadout::valueText(int axis) const {
    return QString::fromLatin1(m_texts[axis]).trimmed();
}

void LargeReadout::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(digitFont());
    painter.setPen(palette().color(QPalette::WindowText));
    const int side = int(width() * rowMargin / 2);
    for (int axis = 0; axis < m_axisCount; ++axis) {
        const QRect row = rowRect(axis).adjusted(side, 0, -side, 0);
        painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter,
                         QString(QLatin1Char(axisLetters[axis])));
        painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, valueText(axis));
    }
}

void LargeReadout::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        emit closeRequested();
    else
        QWidget::keyPressEvent(event);
}
