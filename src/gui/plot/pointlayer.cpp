/*
 * Keeps a drawn image of the plot area together with what is needed to extend it or draw it again
 * as vectors. rebuild stores viewport, ticks and style, places the points in the raster, then
 * draws grid, markers and numbers in that order. add extends the result by one point using the
 * stored viewport and style, so a change of either needs a rebuild first. Numbers are placed
 * greedily: placeLabel asks roomFor for a free spot and records it with markTaken, and
 * paintVectors repeats the recorded labels instead of searching again.
 */
#include "gui/plot/pointlayer.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Point numbers are tried for at most this many markers; more markers than
// this leave no room for numbers anyway, and the tries would cost time.
constexpr std::size_t mostLabelled = 1000;
// Beyond this many markers a drawing holds the picture of the area instead
// of a circle per marker, which would make a file of many megabytes.
constexpr std::size_t mostVectorMarkers = 20000;
constexpr qreal labelGap = 2;

// The pixels of a filled disc of `radius` around (0, 0).
std::vector<QPoint> discOffsets(qreal radius) {
    std::vector<QPoint> offsets;
    // Truncating loses nothing, as a whole offset beyond it lies outside the disc. Radius 2.5
    // gives reach 2: (2, 1) with 5 <= 6.25 belongs to the disc, (2, 2) with 8 does not.
    const int reach = int(radius);
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (dx * dx + dy * dy <= radius * radius)
                offsets.emplace_back(dx, dy);
    return offsets;
}

} // namespace

void PointLayer::rebuild(const PlotModel& model, const PlotViewport& viewport,
                         const PlotTicks& ticks, const PlotStyle& style, qreal ratio) {
    m_viewport = viewport;
    m_ticks = ticks;
    m_style = style;
    m_raster.rebuild(model, viewport, ratio);
    m_stampOffsets = discOffsets(markerRadius * ratio);
    // Must be the same truncation as in discOffsets: stamp skips its bounds checks on the strength
    // of this reach.
    m_stampReach = int(markerRadius * ratio);
    m_labels.clear();

    m_image = QImage(m_raster.size(), QImage::Format_RGB32);
    m_image.setDevicePixelRatio(ratio);
    m_image.fill(style.background);
    // One flag per device pixel, addressed as y * width + x like the raster's pixels; it starts
    // clear because the labels are placed anew.
    m_labelTaken.assign(std::size_t(m_image.width()) * m_image.height(), false);
    if (m_image.isNull())
        return;
    QPainter painter(&m_image);
    // With the device pixel ratio set, the painter works in widget units; the shift lets grid and
    // labels use widget coordinates although the image starts at the area's corner.
    painter.translate(-viewport.area().topLeft());
    drawGrid(painter, viewport, ticks, style);
    // Ended here because stamp writes into the image's memory directly, without a painter.
    painter.end();

    const std::vector<int>& taken = m_raster.taken();
    // All markers come before the first number, so that no marker is stamped over a label placed
    // here.
    stamp(taken);
    if (taken.size() > mostLabelled)
        return;
    // The newest points get their numbers first.
    std::vector<QPoint> pixels;
    for (const int pixel : taken)
        pixels.emplace_back(pixel % m_image.width(), pixel / m_image.width());
    std::sort(pixels.begin(), pixels.end(),
              [this](QPoint a, QPoint b) { return m_raster.owner(a) > m_raster.owner(b); });
    painter.begin(&m_image);
    painter.translate(-viewport.area().topLeft());
    for (const QPoint pixel : pixels)
        placeLabel(pixel, m_raster.owner(pixel), painter);
}

void PointLayer::add(const PlotModel& model, qsizetype index) {
    // The order of the tests matters: place changes the raster, so it runs last. It returns false
    // for a point outside the area and for a pixel already held, where the marker is drawn
    // already; in the second case the pixel still passes to the new point.
    const std::optional<QPointF> value = model.position(index);
    if (m_image.isNull() || !value || !m_raster.place(index, *value))
        return;
    // place has just returned true, so the last pixel taken is the one of this point.
    const int pixel = m_raster.taken().back();
    stamp({pixel});
    if (m_raster.taken().size() > mostLabelled)
        return;
    QPainter painter(&m_image);
    painter.translate(-m_viewport.area().topLeft());
    placeLabel(QPoint(pixel % m_image.width(), pixel / m_image.width()), index, painter);
}

void PointLayer::paintVectors(QPainter& painter) const {
    if (m_raster.taken().size() > mostVectorMarkers) {
        painter.drawImage(m_viewport.area().topLeft(), m_image);
        return;
    }
    painter.save();
    // Markers near the edge would otherwise reach beyond the area; in the image its border cuts
    // them.
    painter.setClipRect(m_viewport.area());
    drawGrid(painter, m_viewport, m_ticks, m_style);
    for (const int pixel : m_raster.taken())
        drawMarker(painter,
                   m_raster.toWidget(QPoint(pixel % m_image.width(), pixel / m_image.width())),
                   m_style);
    painter.setPen(m_style.text);
    painter.setFont(m_style.labelFont);
    for (const Label& label : m_labels)
        painter.drawText(label.rect, Qt::AlignCenter, label.text);
    painter.restore();
}

void PointLayer::stamp(const std::vector<int>& pixels) {
    // One access to the bits for all markers: each access checks whether
    // the image is shared.
    auto* bits = reinterpret_cast<QRgb*>(m_image.bits());
    // Counted in pixels, not bytes, because the pointer steps by whole QRgb values; a row of the
    // image may be longer than its width.
    const qsizetype stride = m_image.bytesPerLine() / qsizetype(sizeof(QRgb));
    const int width = m_image.width();
    const int height = m_image.height();
    const int reach = m_stampReach;
    const QRgb colour = m_style.marker.rgb();
    for (const int pixel : pixels) {
        const int x = pixel % width;
        const int y = pixel / width;
        QRgb* centre = bits + y * stride + x;
        // A marker wholly inside needs no check per pixel: with width 100 and reach 3 that holds
        // for x from 3 to 96. Nearer the edge each offset is tested, since a write left of column
        // 0 would land in the row above, and one above row 0 outside the image.
        if (x >= reach && y >= reach && x < width - reach && y < height - reach) {
            for (const QPoint offset : m_stampOffsets)
                centre[offset.y() * stride + offset.x()] = colour;
            continue;
        }
        for (const QPoint offset : m_stampOffsets) {
            const int px = x + offset.x();
            const int py = y + offset.y();
            if (px >= 0 && py >= 0 && px < width && py < height)
                centre[offset.y() * stride + offset.x()] = colour;
        }
    }
}

void PointLayer::placeLabel(QPoint pixel, qsizetype index, QPainter& painter) {
    // Indexes count from 0, the numbers shown from 1.
    const QString text = QString::number(index + 1);
    const QFontMetricsF metrics(m_style.labelFont);
    const QSizeF size(metrics.horizontalAdvance(text) + 2, metrics.height());
    const QPointF c = m_raster.toWidget(pixel);
    // The gap also keeps the marker from blocking its own label: roomFor widens the label by the
    // marker's radius, which still leaves labelGap between it and the marker's centre.
    const qreal near = markerRadius + labelGap;
    // Right above, right below, left above, left below the marker.
    const QRectF candidates[] = {
        QRectF(QPointF(c.x() + near, c.y() - near - size.height()), size),
        QRectF(QPointF(c.x() + near, c.y() + near), size),
        QRectF(QPointF(c.x() - near - size.width(), c.y() - near - size.height()), size),
        QRectF(QPointF(c.x() - near - size.width(), c.y() + near), size),
    };
    // The first candidate with room wins; if none has room, the point stays without a number.
    for (const QRectF& rect : candidates) {
        if (!roomFor(rect))
            continue;
        markTaken(rect);
        m_labels.append({rect, text});
        painter.setPen(m_style.text);
        painter.setFont(m_style.labelFont);
        painter.drawText(rect, Qt::AlignCenter, text);
        return;
    }
}

bool PointLayer::roomFor(const QRectF& rect) const {
    // A label must fit completely, so none is cut off at the edge of the area.
    if (!m_viewport.area().contains(rect))
        return false;
    // No marker under the label or touching it. The label's own marker is
    // further away than that.
    const qreal r = markerRadius;
    if (m_raster.anyPointIn(toDeviceRect(rect.adjusted(-r, -r, r, r))))
        return false;
    const QRect pixels = toDeviceRect(rect);
    const int width = m_image.width();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (m_labelTaken[std::size_t(y) * width + x])
                return false;
    return true;
}

void PointLayer::markTaken(const QRectF& rect) {
    // The same conversion as in roomFor, so the pixels marked here are the ones tested for later
    // labels.
    const QRect pixels = toDeviceRect(rect);
    const int width = m_image.width();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            m_labelTaken[std::size_t(y) * width + x] = true;
}

QRect PointLayer::toDeviceRect(const QRectF& rect) const {
    const QPoint topLeft = m_raster.toDevice(rect.topLeft());
    const QPoint bottomRight = m_raster.toDevice(rect.bottomRight());
    // Both corners belong to the rectangle, so partly covered pixels count. The cut to the image
    // keeps the indexes into m_labelTaken valid, as a label may end exactly on the area's edge,
    // one pixel past the last column.
    return QRect(topLeft, bottomRight).intersected(QRect(QPoint(0, 0), m_image.size()));
}
