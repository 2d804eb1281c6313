#include "core/geometry/fit.h"
#include "core/geometry/linezone.h"
#include "core/geometry/pointset.h"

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

Vec2 unitAt(double angle) {
    return {std::cos(angle), std::sin(angle)};
}

// The principal axis of the centred scatter minimises the sum of squared
// orthogonal distances.
LineFit leastSquaresLine(std::span<const Vec2> points, const Scatter& s) {
    const Vec2 direction = orientedAlongTake(unitAt(s.principalAngle()), points);
    return {s.centroid, direction, spreadAcross(points, s.centroid, direction)};
}

std::optional<LineFit> minimumZoneLine(std::span<const Vec2> points, const Scatter& s) {
    const Vec2 rough = unitAt(s.principalAngle());
    // Slices over about the points' length: a uniform spread reaches sqrt(3) deviations.
    const double halfLength = std::sqrt(3.0 * (s.sxx + s.syy) / static_cast<double>(points.size()));
    const auto strip = minimumZoneStrip(points, s.centroid, rough, halfLength);
    if (!strip)
        return std::nullopt;
    // The centre line runs half the width inside the edge; take its point nearest the centroid.
    const Vec2 direction = strip->direction;
    const Vec2 normal{-direction.y, direction.x};
    const Vec2 onCentreLine = strip->edgeStart + (0.5 * strip->width) * normal;
    const Vec2 point = onCentreLine + dot(direction, s.centroid - onCentreLine) * direction;
    return LineFit{point, orientedAlongTake(direction, points), strip->width};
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
    const PointSummary summary = summarise(points);
    if (const std::optional<Refusal> refusal = refusalOf(summary))
        return *refusal;
    const Scatter& s = summary.scatter;
    const std::optional<LineFit> fit = method == FitMethod::LeastSquares
                                           ? leastSquaresLine(points, s)
                                           : minimumZoneLine(points, s);
    if (!fit || !std::isfinite(fit->point.x) || !std::isfinite(fit->point.y) ||
        !std::isfinite(fit->direction.x) || !std::isfinite(fit->direction.y) ||
        !std::isfinite(fit->form))
        return Refusal::NoSolution;
    return *fit;
}
