#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

// The colours and fonts of the plot: the widget's palette and font, with
// fixed colours for what must stand out.
struct PlotStyle {
    QColor background;
    QColor text;
    QColor grid;
    QColor marker{0, 70, 170};
    QColor newest{220, 60, 0};
    QColor crossHair{0, 150, 60};
    QColor feature{120, 50, 170};
    QColor featureOut{200, 0, 0}; // a verdict out of tolerance
    QFont font;
    QFont labelFont;

    static PlotStyle of(const QPalette& palette, const QFont& font);
};

// Marker sizes in widget pixels.
constexpr qreal markerRadius = 2.3;
constexpr qreal newestRadius = 6;
// How close to a marker the pointer must come to hit it.
constexpr qreal hitRadius = 5;
