#pragma once

#include "gui/plot/plotstyle.h"
#include "gui/plot/plotticks.h"
#include "gui/plot/plotviewport.h"

#include <QFontMetricsF>
#include <QMargins>
#include <QString>

class QPainter;

// The round values marked along both axes of the visible area; with equal
// scale both axes share one step, so the grid is square. `wholeX` keeps the
// horizontal step at 1 or more, for point numbers.
struct PlotTicks {
    AxisTicks x;
    AxisTicks y;
};
PlotTicks plotTicks(const PlotViewport& viewport, const QFontMetricsF& metrics, bool wholeX);

// The room around the plot area for the tick values.
QMargins plotMargins(const QFontMetricsF& metrics);

void drawGrid(QPainter& painter, const PlotViewport& viewport, const PlotTicks& ticks,
              const PlotStyle& style);
// The frame of the area, the ticks with their values and the axis names.
void drawAxes(QPainter& painter, const PlotViewport& viewport, const PlotTicks& ticks,
              const QString& horizontalName, const QString& verticalName, const PlotStyle& style);
void drawMarker(QPainter& painter, QPointF centre, const PlotStyle& style);
void drawNewest(QPainter& painter, QPointF centre, const PlotStyle& style);
// Lines through the live position across the area; a value of NaN draws no line.
void drawCrossHair(QPainter& painter, const QRectF& area, QPointF live, const PlotStyle& style);
// A ring about where the next point is expected, with its label beside it.
void drawExpectedPoint(QPainter& painter, QPointF centre, const QString& label,
                       const PlotStyle& style);
// A short text above the area's top right corner.
void drawNote(QPainter& painter, const QRectF& area, const QString& note, const PlotStyle& style);
