/*
 * Converts between values and widget pixels through a centre value and one scale per direction.
 * fit derives both from the bounds, while zoomAbout and pan adjust the current ones; toPixel and
 * toValue read the result and undo each other. fit and zoomAbout pass their scales through
 * clampScale, which keeps the divisions by them away from zero.
 */
#include "gui/plot/plotviewport.h"

#include <algorithm>
#include <cmath>

namespace {

// Beyond these the picture would say nothing, and pixel positions would
// stop being representable.
constexpr double smallestScale = 1e-12;
constexpr double largestScale = 1e12;

double clampScale(double scale) {
    // Positive infinity becomes the largest scale; NaN fails the comparison and becomes the
    // smallest.
    if (!std::isfinite(scale))
        return scale > 0 ? largestScale : smallestScale;
    return std::clamp(scale, smallestScale, largestScale);
}

// A span of no width is shown as one unit.
double usableSpan(double span) {
    return span > 0 ? span : 1.0;
}

} // namespace

void PlotViewport::setEqualScale(bool equal) {
    m_equalScale = equal;
    if (equal)
        m_scaleX = m_scaleY = std::min(m_scaleX, m_scaleY);
}

void PlotViewport::fit(const ValueBounds& bounds) {
    const ValueBounds b = bounds.empty ? ValueBounds{-5, 5, -5, 5, false} : bounds;
    const double width = std::max(1.0, m_area.width() - 2 * fitMargin);
    const double height = std::max(1.0, m_area.height() - 2 * fitMargin);
    double spanX = b.right - b.left;
    double spanY = b.top - b.bottom;
    if (m_equalScale && spanX > 0 && spanY <= 0)
        spanY = spanX;
    else if (m_equalScale && spanY > 0 && spanX <= 0)
        spanX = spanY;
    m_scaleX = clampScale(width / usableSpan(spanX));
    m_scaleY = clampScale(height / usableSpan(spanY));
    if (m_equalScale)
        m_scaleX = m_scaleY = std::min(m_scaleX, m_scaleY);
    // Halves first: the sum of two large values may overflow.
    m_centre = QPointF(b.left / 2 + b.right / 2, b.bottom / 2 + b.top / 2);
}

void PlotViewport::zoomAbout(QPointF pixel, double factor) {
    // Read before the scales change. With centre 0 and scale 2, a pixel 100 right of the middle
    // shows 50; factor 2 moves the centre to 25, and 25 + 100 / 4 is 50 again.
    const QPointF fixed = toValue(pixel);
    m_scaleX = clampScale(m_scaleX * factor);
    m_scaleY = clampScale(m_scaleY * factor);
    const QPointF offset = pixel - m_area.center();
    m_centre = QPointF(fixed.x() - offset.x() / m_scaleX, fixed.y() + offset.y() / m_scaleY);
}

void PlotViewport::pan(QPointF pixels) {
    m_centre -= QPointF(pixels.x() / m_scaleX, -pixels.y() / m_scaleY);
}

QPointF PlotViewport::toPixel(QPointF value) const {
    const QPointF c = m_area.center();
    return QPointF(c.x() + (value.x() - m_centre.x()) * m_scaleX,
                   c.y() - (value.y() - m_centre.y()) * m_scaleY);
}

QPointF PlotViewport::toValue(QPointF pixel) const {
    const QPointF c = m_area.center();
    return QPointF(m_centre.x() + (pixel.x() - c.x()) / m_scaleX,
                   m_centre.y() - (pixel.y() - c.y()) / m_scaleY);
}
