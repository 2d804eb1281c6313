#pragma once

#include "core/inspection/feature.h"
#include "gui/plot/plotstyle.h"
#include "gui/plot/plotviewport.h"

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>
#include <span>

class QPainter;

// One feature as the plot draws it over the points.
struct OverlayFeature {
    QString name;
    const FeatureResult* result = nullptr;
    bool zone = false;     // minimum zone: the zone's two lines or circles are drawn
    bool out = false;      // a tolerance is exceeded: drawn in the verdict's colour
    bool selected = false; // drawn thicker
    // Its whiskers as whiskerLines() makes them, when they are kept; made
    // afresh when null.
    const QList<QLineF>* whiskers = nullptr;
};

// The whiskers of a fitted line's or circle's residuals, enlarged by
// `factor`, from each point in widget pixels.
QList<QLineF> whiskerLines(const FeatureResult& result, const PlotViewport& viewport,
                           double factor);

// The factor the residual whiskers are enlarged by, so that the largest
// shows as about a tenth of the plot area: 1, 2 or 5 times a power of ten,
// and never below 1. Nothing when no feature shown has a residual.
std::optional<double> residualFactor(std::span<const OverlayFeature> features,
                                     const PlotViewport& viewport);

// Draws the features that have values: fitted lines over the extent of their
// points, circles, points as crosses, distances as dimension lines, angles as
// arcs, the residuals as whiskers enlarged by `factor` (none without one) and
// each feature's name beside it. With `within`, only the whiskers that
// reach into that area, for a painter clipped to it.
void drawFeatures(QPainter& painter, const PlotViewport& viewport,
                  std::span<const OverlayFeature> features, std::optional<double> factor,
                  const PlotStyle& style, const std::optional<QRectF>& within = std::nullopt);

// Where drawFeatures draws one feature, its name and whiskers included, in
// widget pixels; empty for one it does not draw.
QRectF drawnBounds(const OverlayFeature& feature, const PlotViewport& viewport,
                   std::optional<double> factor, const PlotStyle& style);

// The feature whose drawing passes nearest `pixel`, within `reach` pixels.
std::optional<qsizetype> featureNear(std::span<const OverlayFeature> features,
                                     const PlotViewport& viewport, QPointF pixel, qreal reach);
