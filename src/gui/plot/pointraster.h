#pragma once

#include "gui/plot/plotmodel.h"
#include "gui/plot/plotviewport.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

// Where the points fall on the device pixels of the plot area. However many
// points crowd into a pixel, the pixel holds one marker: the newest of them.
class PointRaster {
  public:
    // Places every shown point of `model`; `ratio` is device pixels per widget pixel.
    void rebuild(const PlotModel& model, const PlotViewport& viewport, qreal ratio);
    // Places one more point; true when it is inside and takes a pixel no point held before.
    bool place(qsizetype index, QPointF value);

    QSize size() const { return QSize(m_width, m_height); }
    qreal ratio() const { return m_ratio; }
    // The pixels that hold a point, as y * width + x, in the order they were taken.
    const std::vector<int>& taken() const { return m_taken; }
    // The newest point on a pixel, or -1.
    qsizetype owner(QPoint pixel) const;
    bool anyPointIn(const QRect& pixels) const;

    // The device pixel of a widget position, and the widget position of a pixel's centre.
    QPoint toDevice(QPointF widgetPos) const;
    QPointF toWidget(QPoint pixel) const;
    // The point nearest to `widgetPos` within `radius` widget pixels, or -1.
    qsizetype pointNear(QPointF widgetPos, qreal radius) const;

  private:
    bool inside(QPoint pixel) const {
        return pixel.x() >= 0 && pixel.y() >= 0 && pixel.x() < m_width && pixel.y() < m_height;
    }

    PlotViewport m_viewport;
    qreal m_ratio = 1;
    int m_width = 0;
    int m_height = 0;
    std::vector<qint32> m_owner;
    std::vector<int> m_taken;
};
