#pragma once

#include "core/geometry/fitresult.h"
#include "core/geometry/vec2.h"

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
// Least squares: `point` is the centroid, `direction` the principal axis of
// the points (orthogonal distances), `form` the largest minus the smallest
// signed distance from that line. Minimum zone: the narrowest strip between
// two parallel lines holding all points; `point` is the point of its centre
// line nearest the centroid, `form` its width.
// Refused, checked in this order:
//   MethodNotForFeature  maximum inscribed or minimum circumscribed
//   TooFewPoints         fewer than two points
//   NoSolution           a coordinate that is not a finite number
//   AllPointsSame        every point equals the first
//   NoSolution           coordinates near overflow, or a result that would not
//                        be a finite number
// When the first and the last point fall on the same place along the line,
// the direction keeps the sense the fit arrived at.
Result<LineFit> fitLine(std::span<const Vec2> points, FitMethod method);

// Any of the four methods; three points or more.
// Least squares minimises the sum of squared orthogonal distances (Gauss-Newton
// from Taubin's algebraic fit on centred, scaled coordinates); minimum zone
// finds two concentric circles of least radial separation holding all points;
// maximum inscribed the largest circle with no point inside whose centre the
// points surround; minimum circumscribed the smallest circle holding all points.
// Refused, checked in this order:
//   TooFewPoints         fewer than three points
//   NoSolution           a coordinate that is not a finite number
//   AllPointsSame        every point equals the first
//   NoSolution           coordinates near overflow
//   PointsOnOneLine      the root-mean-square distance of the points from their
//                        least-squares line is at most 1e-6 of their root-mean-
//                        square spread along it (the smaller eigenvalue of their
//                        scatter at most 1e-12 of the larger): a circle through
//                        them would have a radius beyond some 1e5 times their
//                        length and no meaning
//   OpenArc              maximum inscribed, when the points, seen from the
//                        least-squares centre, leave an empty sector of 180
//                        degrees or more (they lie in a closed half-plane
//                        through that centre, so no inscribed circle is held
//                        by them on all sides); or when the inscribed circle,
//                        grown from that centre, becomes larger than the
//                        farthest point from it (then it cannot lie within
//                        the points' convex hull, so it is not held either)
//   ArcUnderHalfCircle   minimum circumscribed, when the points, seen from the
//                        least-squares centre, leave an empty sector of more
//                        than 180 degrees (they span less than half a circle, and
//                        the smallest enclosing circle would be the one on their
//                        chord, not the circle of the arc)
//   NoSolution           an iteration that does not settle, or a result that
//                        would not be a finite number
// Points at the least-squares centre itself have no direction and do not count
// for the two arc rules; an arc of exactly 180 degrees is decided by the
// rounding of that centre.
Result<CircleFit> fitCircle(std::span<const Vec2> points, FitMethod method);
