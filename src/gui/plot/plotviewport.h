#pragma once

#include "gui/plot/plotmodel.h"

#include <QPointF>
#include <QRectF>

// How values map to pixels of the plot area: the value at the area's centre
// and a scale in pixels per value unit for each direction; values grow to
// the right and upwards. With equal scale both directions share one scale,
// so that a square in values is a square on the screen.
class PlotViewport {
  public:
    // The area keeps the centre and the scale.
    void setArea(const QRectF& area) { m_area = area; }
    QRectF area() const { return m_area; }
    void setEqualScale(bool equal);
    bool equalScale() const { return m_equalScale; }

    // Shows all of `bounds` as large as the area allows, with room for the
    // markers at the edges. A single point or a line of points gets a span of
    // one unit where it has none; no points show the span around 0.
    void fit(const ValueBounds& bounds);
    // Scales by `factor` so that the value under `pixel` stays under it.
    void zoomAbout(QPointF pixel, double factor);
    // Moves the picture by `pixels`.
    void pan(QPointF pixels);

    QPointF toPixel(QPointF value) const;
    QPointF toValue(QPointF pixel) const;
    QPointF centre() const { return m_centre; }
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }

    // The room kept between the fitted points and the area's edge, in pixels.
    static constexpr double fitMargin = 12;

  private:
    QRectF m_area{0, 0, 100, 100};
    QPointF m_centre;
    double m_scaleX = 1;
    double m_scaleY = 1;
    bool m_equalScale = true;
};
