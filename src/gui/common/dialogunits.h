#pragma once

#include <QFontMetrics>
#include <QRect>

// Dialog units of a font: a horizontal unit is a quarter of its average
// character width, a vertical unit an eighth of its character height. Edges
// are mapped one by one, rounded, so that neighbouring controls stay neighbours.
class DialogUnits {
  public:
    explicit DialogUnits(const QFont& font) : m_metrics(font) {}

    int x(int units) const { return (units * m_metrics.averageCharWidth() + 2) / 4; }
    int y(int units) const { return (units * m_metrics.height() + 4) / 8; }
    QRect rect(int left, int top, int width, int height) const {
        return QRect(QPoint(x(left), y(top)), QPoint(x(left + width) - 1, y(top + height) - 1));
    }
    QRect rect(const QRect& r) const { return rect(r.x(), r.y(), r.width(), r.height()); }

  private:
    QFontMetrics m_metrics;
};
