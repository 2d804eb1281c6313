/*
 * Works out tick steps and margins from the font, and draws the plot's axes, markers and notes in
 * widget pixels. plotTicks() comes first; drawGrid() and drawAxes() both take its result, so grid
 * lines and tick marks fall on the same values. Apart from drawExpectedPoint(), the drawing
 * functions leave their pen, brush or font set on the painter, so each sets what it needs itself
 * and a caller must not count on the earlier state.
 */
#include "gui/plot/plotpainting.h"

#include <QFontMetricsF>
#include <QMargins>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Tick values need at least this much room between them, in pixels.
constexpr qreal leastTickSpacing = 50;
constexpr qreal tickLength = 4;
constexpr qreal labelGap = 6;
// The width the left margin is laid out for.
const QString referenceLabel = QStringLiteral("-0000.000");

// Widens the step until the tick values fit. At 10 pixels per unit the least spacing of 50 gives a
// step of 5; if the wider end label takes 60 pixels, (60 + 12) / 10 = 7.2 rounds up to 10, and the
// larger step wins.
double stepFor(double low, double high, double scale, const QFontMetricsF& metrics) {
    const double step = niceStep(leastTickSpacing / scale);
    const qreal widest = std::max(metrics.horizontalAdvance(tickLabel(low, step)),
                                  metrics.horizontalAdvance(tickLabel(high, step)));
    return std::max(step, niceStep((widest + 2 * labelGap) / scale));
}

} // namespace

PlotTicks plotTicks(const PlotViewport& viewport, const QFontMetricsF& metrics, bool wholeX) {
    const QRectF area = viewport.area();
    const QPointF low = viewport.toValue(area.bottomLeft());
    const QPointF high = viewport.toValue(area.topRight());
    double stepX = stepFor(low.x(), high.x(), viewport.scaleX(), metrics);
    if (wholeX)
        stepX = std::max(stepX, 1.0);
    // Tick values on the vertical axis stack, so their height sets the spacing, not their width.
    // With a height of 15 and 2 pixels per unit, 30 / 2 = 15 becomes a step of 20.
    const double stepY =
        viewport.equalScale()
            ? stepX
            : niceStep(std::max(leastTickSpacing / 2, 2 * metrics.height()) / viewport.scaleY());
    return {axisTicks(low.x(), high.x(), stepX), axisTicks(low.y(), high.y(), stepY)};
}

QMargins plotMargins(const QFontMetricsF& metrics) {
    // Rounded up so that the label is not cut. A label of 55 and a line of 15 pixels give margins
    // of 65 left, 21 top, 31 right and 25 bottom.
    const int label = int(std::ceil(metrics.horizontalAdvance(referenceLabel)));
    const int line = int(std::ceil(metrics.height()));
    // Above the area: the vertical axis' name and the note; at its right, the
    // horizontal axis' name and room for the last tick value.
    return QMargins(label + int(labelGap + tickLength), line + 6, label / 2 + 4,
                    line + int(labelGap + tickLength));
}

void drawGrid(QPainter& painter, const PlotViewport& viewport, const PlotTicks& ticks,
              const PlotStyle& style) {
    const QRectF area = viewport.area();
    painter.setPen(QPen(style.grid, 0));
    for (const double x : ticks.x.values) {
        const qreal px = viewport.toPixel(QPointF(x, 0)).x();
        painter.drawLine(QPointF(px, area.top()), QPointF(px, area.bottom()));
    }
    for (const double y : ticks.y.values) {
        const qreal py = viewport.toPixel(QPointF(0, y)).y();
        painter.drawLine(QPointF(area.left(), py), QPointF(area.right(), py));
    }
}

void drawAxes(QPainter& painter, const PlotViewport& viewport, const PlotTicks& ticks,
              const QString& horizontalName, const QString& verticalName, const PlotStyle& style) {
    const QRectF area = viewport.area();
    const QFontMetricsF metrics(style.font);
    painter.setFont(style.font);
    painter.setPen(QPen(style.text, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);

    qreal freeFrom = -1e9; // labels that would overlap the one before are left out
    for (const double x : ticks.x.values) {
        const qreal px = viewport.toPixel(QPointF(x, 0)).x();
        painter.drawLine(QPointF(px, area.bottom()), QPointF(px, area.bottom() + tickLength));
        const QString label = tickLabel(x, ticks.x.step);
        const qreal width = metrics.horizontalAdvance(label);
        // The tick mark is already drawn, so only its number is skipped. A label 30 wide at 100
        // ends at 115 and sets freeFrom to 121; one as wide at 130 would start at 115 and is left
        // out.
        if (px - width / 2 < freeFrom)
            continue;
        painter.drawText(QPointF(px - width / 2, area.bottom() + tickLength + metrics.ascent() + 2),
                         label);
        freeFrom = px + width / 2 + labelGap;
    }
    // Vertical ticks run from low to high values, so from the bottom up in pixels: freeFrom is now
    // the top of the last label and falls.
    freeFrom = 1e9;
    for (const double y : ticks.y.values) {
        const qreal py = viewport.toPixel(QPointF(0, y)).y();
        painter.drawLine(QPointF(area.left() - tickLength, py), QPointF(area.left(), py));
        if (py + metrics.height() / 2 > freeFrom)
            continue;
        const QString label = tickLabel(y, ticks.y.step);
        const qreal left = area.left() - tickLength - 2 - metrics.horizontalAdvance(label);
        // drawText() takes the baseline, so the ascent is added to the top of the centred label.
        painter.drawText(QPointF(left, py - metrics.height() / 2 + metrics.ascent()), label);
        freeFrom = py - metrics.height() / 2;
    }

    // The names stay outside the area, where they cover no marker.
    painter.drawText(QPointF(area.right() + 4, area.bottom() - metrics.descent() - 2),
                     horizontalName);
    painter.drawText(QPointF(area.left(), area.top() - metrics.descent() - 3), verticalName);
}

void drawMarker(QPainter& painter, QPointF centre, const PlotStyle& style) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.marker);
    painter.drawEllipse(centre, markerRadius, markerRadius);
}

void drawNewest(QPainter& painter, QPointF centre, const PlotStyle& style) {
    painter.setPen(QPen(style.newest, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, newestRadius, newestRadius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.newest);
    // Slightly larger than an ordinary marker, so it covers one already drawn there.
    painter.drawEllipse(centre, markerRadius + 0.5, markerRadius + 0.5);
}

void drawCrossHair(QPainter& painter, const QRectF& area, QPointF position,
                   const PlotStyle& style) {
    // On the middle of the pixel the position falls in, so the lines are one pixel wide.
    const QPointF live(std::floor(position.x()) + 0.5, std::floor(position.y()) + 0.5);
    painter.setPen(QPen(style.crossHair, 0));
    // Each line is tested by itself, so a position beside the area can still show the other line.
    // Comparisons with NaN are false, which draws nothing.
    if (live.x() >= area.left() && live.x() <= area.right())
        painter.drawLine(QPointF(live.x(), area.top()), QPointF(live.x(), area.bottom()));
    if (live.y() >= area.top() && live.y() <= area.bottom())
        painter.drawLine(QPointF(area.left(), live.y()), QPointF(area.right(), live.y()));
}

void drawExpectedPoint(QPainter& painter, QPointF centre, const QString& label,
                       const PlotStyle& style) {
    constexpr qreal ring = 2 * newestRadius;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(style.crossHair, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, ring, ring);
    painter.setFont(style.labelFont);
    painter.drawText(centre + QPointF(ring + 3, -ring), label);
    painter.restore();
}

void drawNote(QPainter& painter, const QRectF& area, const QString& note, const PlotStyle& style) {
    const QFontMetricsF metrics(style.labelFont);
    painter.setPen(style.text);
    painter.setFont(style.labelFont);
    // Starting at the right edge less the text's width aligns the note to the right, in the strip
    // that holds the vertical axis' name at the left.
    painter.drawText(
        QPointF(area.right() - metrics.horizontalAdvance(note), area.top() - metrics.descent() - 3),
        note);
}
