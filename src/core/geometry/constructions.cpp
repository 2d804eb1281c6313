/*
 * Builds points, distances and angles from points and from lines and circles already fitted. The
 * line constructions are closed formulas, while the bolt circle runs a new fit on the hole
 * centres. Those formulas read dot and cross products directly as lengths, cosines and sines, so
 * line directions must have unit length. Constructions that can fail return a refusal in place of
 * a number.
 */
#include "core/geometry/constructions.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double radiansPerDegree = std::numbers::pi / 180.0;

// The unit vector a quarter turn counterclockwise from a unit direction.
Vec2 leftNormal(Vec2 direction) {
    return {-direction.y, direction.x};
}

bool isFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

} // namespace

Result<Vec2> pointFeature(std::span<const Vec2> points) {
    if (points.empty())
        return Refusal::TooFewPoints;
    // Summed relative to the first point, so that points far from the origin
    // keep their small differences.
    const Vec2 base = points.front();
    Vec2 sum;
    for (Vec2 p : points)
        sum = sum + (p - base);
    return base + (1.0 / double(points.size())) * sum;
}

Distance distanceBetween(Vec2 a, Vec2 b) {
    const Vec2 components = b - a;
    return {length(components), components};
}

Distance distanceBetween(const CircleFit& a, const CircleFit& b) {
    return distanceBetween(a.center, b.center);
}

Distance distanceToLine(Vec2 point, const LineFit& line) {
    const Vec2 normal = leftNormal(line.direction);
    // Positive when the point lies left of the line, so the components take the opposite sign: for
    // (0, 2) and a line through the origin along (1, 0), the offset is 2 and the components are
    // (0, -2).
    const double offset = dot(point - line.point, normal);
    return {std::abs(offset), -offset * normal};
}

Result<Distance> distanceBetweenLines(const LineFit& a, const LineFit& b) {
    // Turn b's direction to a's sense before comparing and averaging.
    const Vec2 bDirection = dot(a.direction, b.direction) < 0 ? -1.0 * b.direction : b.direction;
    const double angle =
        std::atan2(std::abs(cross(a.direction, bDirection)), dot(a.direction, bDirection));
    if (angle > parallelToleranceDegrees * radiansPerDegree)
        return Refusal::NotParallel;
    const Vec2 sum = a.direction + bDirection;
    // The directions are at most one degree apart here, so their sum is nearly 2 long and the
    // division cannot be by zero.
    const Vec2 mean = (1.0 / length(sum)) * sum;
    const Vec2 normal = leftNormal(mean);
    const double offset = dot(b.point - a.point, normal);
    return Distance{std::abs(offset), offset * normal};
}

double angleBetween(const LineFit& a, const LineFit& b) {
    // b's direction seen from a's: a turned onto the first axis.
    return lineAngleDegrees({dot(a.direction, b.direction), cross(a.direction, b.direction)});
}

Result<Vec2> intersection(const LineFit& a, const LineFit& b) {
    const double sine = cross(a.direction, b.direction);
    if (std::abs(sine) < intersectionMinimumAngle)
        return Refusal::ParallelLines;
    // The step along `a` that lands on `b`: from (0, 0) along (1, 0), with `b` through (3, 5)
    // along (0, 1), it is 3 / 1, giving (3, 0).
    const double along = cross(b.point - a.point, b.direction) / sine;
    const Vec2 point = a.point + along * a.direction;
    if (!isFinite(point))
        return Refusal::NoSolution;
    return point;
}

Vec2 midpoint(Vec2 a, Vec2 b) {
    return a + 0.5 * (b - a);
}

Result<CircleFit> boltCircle(std::span<const CircleFit> holes) {
    std::vector<Vec2> centres;
    centres.reserve(holes.size());
    for (const CircleFit& hole : holes)
        centres.push_back(hole.center);
    return fitCircle(centres, FitMethod::LeastSquares);
}
