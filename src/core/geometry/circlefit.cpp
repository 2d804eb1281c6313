/*
 * Fits a circle by one of four methods and turns the outcome into one CircleFit or a refusal.
 * Least squares takes its own path, with centre and radius from the same solution. The other
 * methods first find only a centre, starting from a few extreme points, and then measure the radii
 * and form about it over all points. Results that are not finite are refused on both paths.
 */
#include "core/geometry/annulus.h"
#include "core/geometry/circlezone.h"
#include "core/geometry/enclosingcircle.h"
#include "core/geometry/fit.h"
#include "core/geometry/leastsquarescircle.h"
#include "core/geometry/pointset.h"
#include "core/geometry/sectors.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

CircleFit describe(std::span<const Vec2> points, Vec2 centre, FitMethod method) {
    CircleFit fit;
    fit.center = centre;
    fit.radiusInner = INFINITY;
    for (const Vec2 p : points) {
        const double d = distance(p, centre);
        fit.radiusInner = std::min(fit.radiusInner, d);
        fit.radiusOuter = std::max(fit.radiusOuter, d);
    }
    fit.form = fit.radiusOuter - fit.radiusInner;
    // With distances from 9.8 to 10.2 the form is 0.4, and the radius is 10.0 for the zone, 9.8
    // inscribed and 10.2 circumscribed. fitCircle doesn't come here for least squares, whose
    // radius is not decided by the extremes.
    switch (method) {
    case FitMethod::LeastSquares:
        break;
    case FitMethod::MinimumZone:
        fit.radius = 0.5 * (fit.radiusOuter + fit.radiusInner);
        break;
    case FitMethod::MaximumInscribed:
        fit.radius = fit.radiusInner;
        break;
    case FitMethod::MinimumCircumscribed:
        fit.radius = fit.radiusOuter;
        break;
    }
    return fit;
}

bool finite(const CircleFit& f) {
    return std::isfinite(f.center.x) && std::isfinite(f.center.y) && std::isfinite(f.radius) &&
           std::isfinite(f.radiusOuter) && std::isfinite(f.radiusInner) && std::isfinite(f.form);
}

Result<CircleFit> leastSquaresFit(std::span<const Vec2> points) {
    const Result<LeastSquaresCircle> fit = leastSquaresCircle(points);
    if (!fit.ok())
        return fit.refusal();
    const LeastSquaresCircle& ls = fit.value();
    CircleFit result;
    result.center = ls.circle.centre;
    result.radius = ls.circle.radius;
    result.radiusInner = ls.radiusInner;
    result.radiusOuter = ls.radiusOuter;
    result.form = ls.radiusOuter - ls.radiusInner;
    return result;
}

// The centre by one of the three methods that the points' extremes decide.
Result<Vec2> chebyshevCentre(FitMethod method, std::span<const Vec2> points,
                             const PointSummary& summary) {
    const Scatter& s = summary.scatter;
    const Vec2 centroid = s.centroid;
    const double spread = std::sqrt((s.sxx + s.syy) / static_cast<double>(points.size()));
    // The circumscribed search gets this larger scale, which grows with the distance from the
    // machine's origin; the other two get the bare spread. A spread of 5 about (100, 0) gives 105.
    const double scale = spread + std::abs(centroid.x) + std::abs(centroid.y);
    const SectorScan around(points, centroid);
    if (method == FitMethod::MinimumCircumscribed)
        return minimumCircumscribedCentre(points, around.extremes(SectorScan::Farthest), scale);
    if (method == FitMethod::MaximumInscribed) {
        // The least-squares centre marks the feature: an inscribed circle counts only if it holds
        // this point inside. Without it, an empty circle elsewhere among the points could win.
        const Result<LeastSquaresCircle> feature = leastSquaresCircle(points, summary);
        if (!feature.ok())
            return feature.refusal();
        return maximumInscribedCentre(
            points, around.extremes(SectorScan::Nearest | SectorScan::AngularEnds), centroid,
            feature.value().circle.centre, spread);
    }
    const auto area = minimumAreaAnnulus(
        points, around.extremes(SectorScan::Nearest | SectorScan::Farthest), centroid, spread);
    if (!area)
        return Refusal::NoSolution;
    // The least-area annulus gives the zone search both its starting centre and its working set,
    // so the local search begins close to its goal.
    return minimumZoneCentre(points, area->set, area->centre, spread);
}

} // namespace

Result<CircleFit> fitCircle(std::span<const Vec2> points, FitMethod method) {
    if (points.size() < 3)
        return Refusal::TooFewPoints;
    if (method == FitMethod::LeastSquares) {
        const Result<CircleFit> fit = leastSquaresFit(points);
        // ok() is tested first because a refusal carries no value to examine.
        if (fit.ok() && !finite(fit.value()))
            return Refusal::NoSolution;
        return fit;
    }
    const PointSummary summary = summarise(points);
    // Has to come before the centre search, which divides by the spread: coincident points would
    // make that zero.
    if (const std::optional<Refusal> refusal = circleRefusalOf(summary))
        return *refusal;
    const Result<Vec2> centre = chebyshevCentre(method, points, summary);
    if (!centre.ok())
        return centre.refusal();
    const CircleFit fit = describe(points, centre.value(), method);
    if (!finite(fit))
        return Refusal::NoSolution;
    return fit;
}
