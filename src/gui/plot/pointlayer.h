#pragma once

#include "gui/plot/plotmodel.h"
#include "gui/plot/plotpainting.h"
#include "gui/plot/pointraster.h"

#include <QImage>
#include <QList>
#include <QRectF>

class QPainter;

// The picture of the plot area: the grid, one marker per pixel that points
// fall on, and the point numbers where there is room. It is kept between
// paints, so that the cross-hair and the highlight move over it without the
// points being drawn again.
class PointLayer {
  public:
    void rebuild(const PlotModel& model, const PlotViewport& viewport, const PlotTicks& ticks,
                 const PlotStyle& style, qreal ratio);
    // Adds the point at `index`, already in `model`, to the picture.
    void add(const PlotModel& model, qsizetype index);

    const QImage& image() const { return m_image; }
    const PointRaster& raster() const { return m_raster; }
    // The same picture drawn with the painter, as lines, circles and texts;
    // where markers crowd, as the picture itself.
    void paintVectors(QPainter& painter) const;

  private:
    struct Label {
        QRectF rect; // widget pixels
        QString text;
    };

    // Draws the markers centred on `pixels` into the image.
    void stamp(const std::vector<int>& pixels);
    // Writes the point's number beside its marker where there is room.
    void placeLabel(QPoint pixel, qsizetype index, QPainter& painter);
    bool roomFor(const QRectF& rect) const;
    void markTaken(const QRectF& rect);
    QRect toDeviceRect(const QRectF& rect) const;

    PointRaster m_raster;
    PlotViewport m_viewport;
    PlotTicks m_ticks;
    PlotStyle m_style;
    QImage m_image;
    std::vector<QPoint> m_stampOffsets;
    int m_stampReach = 0;
    std::vector<bool> m_labelTaken; // device pixels under a label
    QList<Label> m_labels;
};
