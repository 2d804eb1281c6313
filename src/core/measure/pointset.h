#pragma once

#include "core/measure/vec2.h"

#include <cmath>
#include <span>

// The centroid and the sums of squared and crossed deviations from it.
struct Scatter {
    Vec2 centroid;
    double sxx = 0.0;
    double syy = 0.0;
    double sxy = 0.0;

    // The direction of largest spread, as an angle in radians.
    double principalAngle() const { return 0.5 * std::atan2(2.0 * sxy, sxx - syy); }
    // The ratio of the smallest to the largest spread (variance) about the centroid.
    double flatness() const;
};

// What one pass over the points tells: whether all are finite numbers, whether
// all are the same point, and their scatter. The sums run relative to the
// first point, so coordinates far from the origin lose no digits.
struct PointSummary {
    bool finite = true;
    bool allSame = true;
    Scatter scatter;
};

PointSummary summarise(std::span<const Vec2> points);

// The distance of two points of a feature. Coordinates are in millimetres, far
// from overflow, so the plain square root serves and is much faster than hypot.
inline double distance(Vec2 a, Vec2 b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}
