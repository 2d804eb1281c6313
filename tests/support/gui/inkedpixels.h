#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>

#include <cmath>

// Whether a pixel is the colour drawn over the background, at least partly
// covered, as antialiased lines are.
inline bool near(QColor pixel, QColor colour, QColor background) {
    const double d[] = {pixel.redF() - background.redF(), pixel.greenF() - background.greenF(),
                        pixel.blueF() - background.blueF()};
    const double v[] = {colour.redF() - background.redF(), colour.greenF() - background.greenF(),
                        colour.blueF() - background.blueF()};
    const double vv = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    const double cover = (d[0] * v[0] + d[1] * v[1] + d[2] * v[2]) / vv;
    const double off = std::hypot(d[0] - cover * v[0], d[1] - cover * v[1], d[2] - cover * v[2]);
    return cover > 0.3 && off < 0.12;
}

// Whether a pixel within one of `p` has (about) the colour.
inline bool inked(const QImage& image, QPoint p, QColor colour, QColor background) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.rect().contains(p + QPoint(dx, dy)) &&
                near(image.pixelColor(p + QPoint(dx, dy)), colour, background))
                return true;
    return false;
}

inline int countInked(const QImage& image, QColor colour, QColor background) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += near(image.pixelColor(x, y), colour, background);
    return count;
}
