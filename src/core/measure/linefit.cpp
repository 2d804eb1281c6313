#include "core/measure/centroid.h"
#include "core/measure/convexhull.h"
#include "core/measure/fit.h"

#include <cmath>
#include <numbers>

namespace {

// Turns `direction` to point from the first point towards the last, as the
// operator took them.
Vec2 orientedAlongTake(Vec2 direction, std::span<const Vec2> points) {
    return dot(direction, points.back() - points.front()) < 0.0 ? -1.0 * direction : direction;
}

// Straightness about a line: the largest minus the smallest signed distance.
double spreadAcross(std::span<const Vec2> points, Vec2 point, Vec2 direction) {
    double lowest = 0.0;
    double highest = 0.0;
    for (const Vec2 p : points) {
        const double offset = cross(direction, p - point);
        lowest = std::min(lowest, offset);
        highest = std::max(highest, offset);
    }
    return highest - lowest;
}

// The principal axis of the centred scatter: the direction that minimises the
// sum of squared orthogonal distances.
LineFit leastSquaresLine(std::span<const Vec2> points) {
    const Vec2 c = centroid(points);
    double sxx = 0.0;
    double syy = 0.0;
    double sxy = 0.0;
    for (const Vec2 p : points) {
        const Vec2 d = p - c;
        sxx += d.x * d.x;
        syy += d.y * d.y;
        sxy += d.x * d.y;
    }
    const double angle = 0.5 * std::atan2(2.0 * sxy, sxx - syy);
    const Vec2 direction = orientedAlongTake({std::cos(angle), std::sin(angle)}, points);
    return {c, direction, spreadAcross(points, c, direction)};
}

// The narrowest strip holding all points has one side on an edge of the convex
// hull and the other through the hull corner farthest from that edge (rotating
// calipers over the hull).
LineFit minimumZoneLine(std::span<const Vec2> points) {
    const Vec2 c = centroid(points);
    const std::vector<Vec2> hull = convexHull(points);
    const std::size_t n = hull.size();
    Vec2 edgeStart = hull[0];
    Vec2 direction = (1.0 / length(hull[1] - hull[0])) * (hull[1] - hull[0]);
    double width = 0.0;
    if (n >= 3) {
        width = INFINITY;
        std::size_t far = 1;
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 a = hull[i];
            const Vec2 e = hull[(i + 1) % n] - a;
            const double edgeLength = length(e);
            while (cross(e, hull[(far + 1) % n] - a) > cross(e, hull[far] - a))
                far = (far + 1) % n;
            const double distance = cross(e, hull[far] - a) / edgeLength;
            if (distance < width) {
                width = distance;
                edgeStart = a;
                direction = (1.0 / edgeLength) * e;
            }
        }
    }
    // The centre line runs half the width inside the edge; take its point nearest the centroid.
    const Vec2 normal{-direction.y, direction.x};
    const Vec2 onCentreLine = edgeStart + (0.5 * width) * normal;
    const Vec2 point = onCentreLine + dot(direction, c - onCentreLine) * direction;
    return {point, orientedAlongTake(direction, points), width};
}

} // namespace

double lineAngleDegrees(Vec2 direction) {
    double degrees = std::atan2(direction.y, direction.x) * (180.0 / std::numbers::pi);
    if (degrees < 0.0)
        degrees += 180.0;
    // A direction a hair below the first axis, turned, rounds to 180 itself; and
    // -0 is shown as 0.
    return degrees >= 180.0 || degrees == 0.0 ? 0.0 : degrees;
}

Result<LineFit> fitLine(std::span<const Vec2> points, FitMethod method) {
    if (method != FitMethod::LeastSquares && method != FitMethod::MinimumZone)
        return Refusal::MethodNotForFeature;
    if (points.size() < 2)
        return Refusal::TooFewPoints;
    if (!allFinite(points))
        return Refusal::NoSolution;
    if (allPointsSame(points))
        return Refusal::AllPointsSame;
    const LineFit fit =
        method == FitMethod::LeastSquares ? leastSquaresLine(points) : minimumZoneLine(points);
    if (!std::isfinite(fit.point.x) || !std::isfinite(fit.point.y) || !std::isfinite(fit.form))
        return Refusal::NoSolution;
    return fit;
}
