/*
 * Saves the plot as a PNG or SVG picture, chosen by the path's suffix: either kind is painted into
 * a buffer through paintPlot, and the file is touched only once the bytes are complete.
 */
#include "core/common/texts.h"
#include "gui/plot/plotview.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cerrno>
#include <cstring>

// The picture is made in memory, then written whole or not at all.
FileWrite PlotView::saveImage(const QString& path) {
    const QString format = QFileInfo(path).suffix().toLower();
    if (format != QLatin1String("png") && format != QLatin1String("svg"))
        return {PlotText::notPngOrSvg.in(m_language)};
    ensureLayer();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!(format == QLatin1String("png") ? writePng(buffer) : writeSvg(buffer)))
        return {QString::fromLocal8Bit(std::strerror(ENOMEM))}; // memory is all it can lack
    return writeFileSafely(path, bytes);
}

bool PlotView::writePng(QIODevice& device) {
    QImage image(size() * devicePixelRatioF(), QImage::Format_RGB32);
    if (image.isNull())
        return false;
    // The image has device pixels, 800 by 600 for a widget of 400 by 300 at a ratio of 2; with the
    // ratio set, painting goes on in widget pixels.
    image.setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(&image);
    paintPlot(painter, false, false);
    painter.end();
    return image.save(&device, "PNG");
}

bool PlotView::writeSvg(QIODevice& device) {
    QSvgGenerator generator;
    generator.setOutputDevice(&device);
    generator.setSize(size());
    generator.setViewBox(rect());
    generator.setTitle(QStringLiteral("Kelvot"));
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    paintPlot(painter, true, false);
    // The generator completes the document when the painter ends.
    return painter.end();
}
