/*
 * Records which point owns each device pixel of the plot area, and lists the owned pixels once
 * each. rebuild sets the size and fills both from the model; place adds to them with the viewport
 * and ratio stored then. Drawing goes through the list, while lookups by position read the owners,
 * so their cost depends on the pixels searched and not on the number of points.
 */
#include "gui/plot/pointraster.h"

#include <algorithm>
#include <cmath>

void PointRaster::rebuild(const PlotModel& model, const PlotViewport& viewport, qreal ratio) {
    m_viewport = viewport;
    m_ratio = ratio;
    const QRectF area = viewport.area();
    // Rounded up so that a partly covered last pixel counts: 100.5 units at ratio 1 give 101
    // pixels.
    m_width = std::max(0, int(std::ceil(area.width() * ratio)));
    m_height = std::max(0, int(std::ceil(area.height() * ratio)));
    m_owner.assign(std::size_t(m_width) * m_height, -1);
    m_taken.clear();

    // toPixel, in device pixels of the area, worked out once for all points.
    const double halfX = area.width() / 2 * ratio;
    const double halfY = area.height() / 2 * ratio;
    const double kx = viewport.scaleX() * ratio;
    const double ky = viewport.scaleY() * ratio;
    const double cx = viewport.centre().x();
    const double cy = viewport.centre().y();
    const double width = m_width;
    const double height = m_height;
    model.values().forEachShown(model.pair(), [&](qsizetype index, double x, double y) {
        // With an area 200 wide, ratio 2, scale 10 and centre 0, x = 3.02 gives 200 + 3.02 * 20 =
        // 260.4, hence pixel 260.
        const double px = halfX + (x - cx) * kx;
        const double py = halfY - (y - cy) * ky;
        // Written as a negation so that NaN is rejected too; the conversion to an unsigned index
        // below needs a value in range.
        if (!(px >= 0 && px < width && py >= 0 && py < height))
            return;
        const std::size_t pixel = std::size_t(py) * m_width + std::size_t(px);
        if (m_owner[pixel] < 0)
            m_taken.push_back(int(pixel));
        m_owner[pixel] = qint32(index);
    });
}

bool PointRaster::place(qsizetype index, QPointF value) {
    const QPoint pixel = toDevice(m_viewport.toPixel(value));
    if (!inside(pixel))
        return false;
    const std::size_t at = std::size_t(pixel.y()) * m_width + pixel.x();
    const bool fresh = m_owner[at] < 0;
    if (fresh)
        m_taken.push_back(int(at));
    // The owner changes even when the result is false, so a lookup finds the newer point.
    m_owner[at] = qint32(index);
    return fresh;
}

qsizetype PointRaster::owner(QPoint pixel) const {
    return inside(pixel) ? m_owner[std::size_t(pixel.y()) * m_width + pixel.x()] : -1;
}

bool PointRaster::anyPointIn(const QRect& pixels) const {
    const QRect r = pixels.intersected(QRect(0, 0, m_width, m_height));
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const qint32* row = m_owner.data() + std::size_t(y) * m_width;
        // QRect's right edge is inclusive, hence the + 1 for the end of the range. An empty
        // intersection has its bottom above its top, and the loop does not run.
        if (std::any_of(row + r.left(), row + r.right() + 1, [](qint32 o) { return o >= 0; }))
            return true;
    }
    return false;
}

QPoint PointRaster::toDevice(QPointF widgetPos) const {
    // Rounding down, unlike a plain cast, puts a position just left of the area at -1 and not at
    // 0.
    const QPointF p = (widgetPos - m_viewport.area().topLeft()) * m_ratio;
    // Far outside positions stay far outside without overflowing an int.
    const auto whole = [](double v) { return int(std::clamp(std::floor(v), -1e6, 1e6)); };
    return QPoint(whole(p.x()), whole(p.y()));
}

QPointF PointRaster::toWidget(QPoint pixel) const {
    return m_viewport.area().topLeft() + (QPointF(pixel) + QPointF(0.5, 0.5)) / m_ratio;
}

qsizetype PointRaster::pointNear(QPointF widgetPos, qreal radius) const {
    const QPoint centre = toDevice(widgetPos);
    const int reach = int(std::ceil(radius * m_ratio));
    qsizetype nearest = -1;
    // Starting at the squared radius excludes the corners of the searched square. Distances run to
    // pixel centres in widget units; pixels outside the area have owner -1 and are passed over.
    double nearestDistance = radius * radius;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint pixel = centre + QPoint(dx, dy);
            const qsizetype index = owner(pixel);
            const QPointF d = toWidget(pixel) - widgetPos;
            const double distance = QPointF::dotProduct(d, d);
            if (index >= 0 && distance <= nearestDistance) {
                nearest = index;
                nearestDistance = distance;
            }
        }
    }
    return nearest;
}
