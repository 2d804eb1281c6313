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

// Any of the four methods; three points or more. Each result is checked
// against its optimality conditions before it is returned, or refused; the
// mathematics is in the headers named.
//   Least squares (leastsquarescircle.h): the centre and radius minimising the
//     sum of squared orthogonal distances; Newton's method, converged by a
//     stated criterion on the step and the gradient at the point returned.
//   Minimum zone (circlezone.h): two concentric circles of least radial
//     separation holding all points; a local minimum started from the exact
//     least-area annulus (annulus.h), certified by outer and inner contacts
//     that alternate at least twice around the centre.
//   Maximum inscribed (circlezone.h): the largest empty circle around the
//     least-squares centre whose contacts surround its centre.
//   Minimum circumscribed (enclosingcircle.h): the smallest circle holding
//     all points, the feature's size when three contacts surround its centre.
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
//   LineFitsBetter       least squares or minimum zone, when the best circle
//                        grows without bound: the iteration's radius passes 1e6
//                        times the points' root-mean-square distance from their
//                        centroid while its goal still falls, or the zone
//                        settles uncertified no narrower than the points'
//                        minimum-zone strip; no circle fits the points better
//                        than a straight line does
//   OpenArc              maximum inscribed, when no empty circle around the
//                        least-squares centre is held by contacts that surround
//                        its centre (an arc that leaves an open side: every
//                        empty circle around that centre would grow through it)
//   ArcUnderHalfCircle   minimum circumscribed, when the smallest circle holding
//                        the points is the one on a chord (two contacts across
//                        its diameter) and the points keep to one side of that
//                        chord (none on the other side farther from it than
//                        sin 10 degrees of the radius): they span no more than
//                        half a circle, and that circle is not the circle of
//                        the arc
//   NoSolution           an iteration that does not settle, a result that its
//                        optimality conditions do not certify, or one that would
//                        not be a finite number
// The arc rules are decided on the result, not on the points' spread: an arc
// of 181 degrees whose noise leaves no held inscribed circle is refused, and
// one of 179 degrees whose smallest enclosing circle has three contacts around
// its centre is answered.
Result<CircleFit> fitCircle(std::span<const Vec2> points, FitMethod method);
