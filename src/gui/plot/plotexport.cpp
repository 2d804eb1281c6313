#include "gui/plot/plotview.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

bool PlotView::saveImage(const QString& path) {
    const QString format = QFileInfo(path).suffix().toLower();
    if (format != QLatin1String("png") && format != QLatin1String("svg"))
        return false;
    // The file is replaced only once the whole picture is written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    ensureLayer();
    const bool written = format == QLatin1String("png") ? writePng(file) : writeSvg(file);
    if (!written) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool PlotView::writePng(QIODevice& device) {
    QImage image(size() * devicePixelRatioF(), QImage::Format_RGB32);
    if (image.isNull())
        return false;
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
    return painter.end();
}
