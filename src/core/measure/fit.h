#pragma once

#include "core/measure/fitresult.h"
#include "core/measure/vec2.h"

#include <span>

enum class FitMethod { LeastSquares, MinimumZone, MaximumInscribed, MinimumCircumscribed };

// A fitted line. `direction` has unit length and points from the first point
// given towards the last; `form` is the straightness.
struct LineFit {
    Vec2 point;
    Vec2 direction;
    double form = 0.0;
};

// A fitted circle. `radiusOuter` and `radiusInner` are the largest and the
// smallest distance of a point from `center`; `form` (the roundness) is their
// difference. For minimum zone `radius` is their mean.
struct CircleFit {
    Vec2 center;
    double radius = 0.0;
    double radiusOuter = 0.0;
    double radiusInner = 0.0;
    double form = 0.0;
};

// The angle of a direction to the first axis in degrees, 0 up to but not including 180.
double lineAngleDegrees(Vec2 direction);

// Least squares or minimum zone; two points or more.
Result<LineFit> fitLine(std::span<const Vec2> points, FitMethod method);

// Any of the four methods; three points or more.
Result<CircleFit> fitCircle(std::span<const Vec2> points, FitMethod method);
