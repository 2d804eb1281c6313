#include "core/geometry/circlezone.h"
#include "core/geometry/enclosingcircle.h"
#include "core/geometry/fit.h"
#include "core/geometry/pointset.h"
#include "core/geometry/sectors.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <optional>
#include <vector>

namespace {

struct Circle {
    Vec2 centre;
    double radius = 0.0;
};

// Taubin's algebraic fit on coordinates centred on the centroid and scaled to
// unit spread, so that short arcs far from the origin keep their digits. The
// root of its characteristic polynomial is found by Newton's method from zero.
std::optional<Circle> algebraicCircle(std::span<const Vec2> points, Vec2 mean) {
    double spread = 0.0;
    for (const Vec2 p : points)
        spread += dot(p - mean, p - mean);
    const double n = static_cast<double>(points.size());
    const double scale = std::sqrt(spread / n);
    double mxx = 0, myy = 0, mxy = 0, mxz = 0, myz = 0, mzz = 0;
    for (const Vec2 p : points) {
        const double x = (p.x - mean.x) / scale;
        const double y = (p.y - mean.y) / scale;
        const double z = x * x + y * y;
        mxx += x * x;
        myy += y * y;
        mxy += x * y;
        mxz += x * z;
        myz += y * z;
        mzz += z * z;
    }
    mxx /= n, myy /= n, mxy /= n, mxz /= n, myz /= n, mzz /= n;
    const double mz = mxx + myy;
    const double covXY = mxx * myy - mxy * mxy;
    const double varZ = mzz - mz * mz;
    const double a3 = 4.0 * mz;
    const double a2 = -3.0 * mz * mz - mzz;
    const double a1 = varZ * mz + 4.0 * covXY * mz - mxz * mxz - myz * myz;
    const double a0 = mxz * (mxz * myy - myz * mxy) + myz * (myz * mxx - mxz * mxy) - varZ * covXY;
    double x = 0.0;
    double y = a0;
    for (int i = 0; i < 100; ++i) {
        const double slope = a1 + x * (2.0 * a2 + 3.0 * a3 * x);
        const double next = x - y / slope;
        if (next == x || !std::isfinite(next))
            break;
        const double value = a0 + next * (a1 + next * (a2 + next * a3));
        if (std::abs(value) >= std::abs(y))
            break;
        x = next;
        y = value;
    }
    const double det = x * x - x * mz + covXY;
    if (det == 0.0)
        return std::nullopt;
    const Vec2 c{(mxz * (myy - x) - myz * mxy) / det / 2.0,
                 (myz * (mxx - x) - mxz * mxy) / det / 2.0};
    const Circle circle{mean + scale * c, scale * std::sqrt(dot(c, c) + mz)};
    if (!std::isfinite(circle.centre.x) || !std::isfinite(circle.centre.y) ||
        !std::isfinite(circle.radius))
        return std::nullopt;
    return circle;
}

// The normal equations of one Gauss-Newton step for the orthogonal distances
// d_i - r, with the sum of squares they were taken at and that sum's rounding:
// each distance is good to a few units in its last place, which moves the sum
// by about 2 |d_i - r| d_i times the machine epsilon.
struct NormalEquations {
    std::array<std::array<double, 3>, 3> jtj{};
    std::array<double, 3> jtr{};
    double squares = 0.0;
    double rounding = 0.0;
};

// One pass over the points; it gathers their summary as well when asked, so
// that a large set is read once less.
NormalEquations normalEquations(std::span<const Vec2> points, const Circle& c,
                                SummaryAccumulator* summary = nullptr) {
    double sxx = 0, sxy = 0, syy = 0, sx = 0, sy = 0, rx = 0, ry = 0, rr = 0, squares = 0;
    double rounding = 0;
    for (const Vec2 p : points) {
        if (summary)
            summary->add(p);
        const Vec2 d = p - c.centre;
        const double r = distance(p, c.centre);
        const double inverse = r > 0.0 ? 1.0 / r : 0.0;
        const double ux = d.x * inverse;
        const double uy = d.y * inverse;
        const double residual = r - c.radius;
        sxx += ux * ux, sxy += ux * uy, syy += uy * uy, sx += ux, sy += uy;
        rx += ux * residual, ry += uy * residual, rr += residual;
        squares += residual * residual;
        rounding += std::abs(residual) * (r + c.radius);
    }
    // Jacobian row (-ux, -uy, -1).
    NormalEquations e;
    e.jtj = {{{sxx, sxy, sx}, {sxy, syy, sy}, {sx, sy, static_cast<double>(points.size())}}};
    e.jtr = {-rx, -ry, -rr};
    e.squares = squares;
    e.rounding = 8 * DBL_EPSILON * rounding;
    return e;
}

// Solves a 3 by 3 system by elimination with partial pivoting.
std::optional<std::array<double, 3>> solve3(std::array<std::array<double, 3>, 3> a,
                                            std::array<double, 3> b) {
    for (int col = 0; col < 3; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 3; ++r)
            if (std::abs(a[r][col]) > std::abs(a[pivot][col]))
                pivot = r;
        if (a[pivot][col] == 0.0)
            return std::nullopt;
        std::swap(a[pivot], a[col]);
        std::swap(b[pivot], b[col]);
        for (int r = col + 1; r < 3; ++r) {
            const double f = a[r][col] / a[col][col];
            for (int k = col; k < 3; ++k)
                a[r][k] -= f * a[col][k];
            b[r] -= f * b[col];
        }
    }
    for (int col = 2; col >= 0; --col) {
        for (int k = col + 1; k < 3; ++k)
            b[col] -= a[col][k] * b[k];
        b[col] /= a[col][col];
    }
    return b;
}

// Gauss-Newton on the orthogonal distances from `c`, where the equations `e`
// were taken. Near the minimum of a short arc the sum of squares cannot tell
// a right step from a wrong one, so a step is kept unless it raises the sum
// beyond its rounding, and is halved otherwise. Settled when the steps still
// to come are lost in the rounding of the parameters, or when a step no
// longer shrinks (the rounding floor of the gradient).
std::optional<Circle> gaussNewton(std::span<const Vec2> points, Circle c, NormalEquations e) {
    double previous = INFINITY;
    for (int iteration = 0; iteration < 100; ++iteration) {
        const auto step = solve3(e.jtj, {-e.jtr[0], -e.jtr[1], -e.jtr[2]});
        if (!step)
            return std::nullopt;
        const double stepLength = std::hypot((*step)[0], (*step)[1], (*step)[2]);
        const double size = std::abs(c.centre.x) + std::abs(c.centre.y) + c.radius;
        Circle next{c.centre + Vec2{(*step)[0], (*step)[1]}, c.radius + (*step)[2]};
        // Settled when this step is lost in the rounding of the parameters, or when,
        // converging at the rate seen so far, the steps still to come add up to less.
        const double tolerance = 4 * DBL_EPSILON * size;
        const double rate = stepLength / previous;
        if (stepLength <= tolerance ||
            (rate < 0.5 && stepLength * rate / (1.0 - rate) <= tolerance))
            return next;
        if (stepLength >= previous)
            return c;
        previous = stepLength;
        for (int halving = 0;; ++halving) {
            if (halving == 40)
                return c;
            NormalEquations trial = normalEquations(points, next);
            if (trial.squares <= e.squares + e.rounding + trial.rounding) {
                c = next;
                e = trial;
                break;
            }
            next = {c.centre + 0.5 * (next.centre - c.centre),
                    c.radius + 0.5 * (next.radius - c.radius)};
        }
    }
    return std::nullopt;
}

// The flatness at or below which points are taken as on one line.
constexpr double flatnessOfALine = 1e-12;

// A large set starts from the least-squares fit to an even sample of it,
// which leaves the whole set one or two steps to go. Nothing for a small set,
// or when the sample alone cannot be fitted.
std::optional<Circle> startFromSample(std::span<const Vec2> points) {
    constexpr std::size_t sampleSize = 16384;
    if (points.size() <= 2 * sampleSize)
        return std::nullopt;
    std::vector<Vec2> sample;
    sample.reserve(sampleSize + 1);
    const std::size_t stride = points.size() / sampleSize;
    for (std::size_t i = 0; i < points.size(); i += stride)
        sample.push_back(points[i]);
    const PointSummary summary = summarise(sample);
    if (!summary.finite || summary.allSame || summary.scatter.flatness() <= flatnessOfALine)
        return std::nullopt;
    const auto start = algebraicCircle(sample, summary.scatter.centroid);
    return start ? gaussNewton(sample, *start, normalEquations(sample, *start)) : std::nullopt;
}

CircleFit describe(std::span<const Vec2> points, Vec2 centre, FitMethod method,
                   double leastSquaresRadius) {
    CircleFit fit;
    fit.center = centre;
    fit.radiusInner = INFINITY;
    for (const Vec2 p : points) {
        const double d = distance(p, centre);
        fit.radiusInner = std::min(fit.radiusInner, d);
        fit.radiusOuter = std::max(fit.radiusOuter, d);
    }
    fit.form = fit.radiusOuter - fit.radiusInner;
    switch (method) {
    case FitMethod::LeastSquares:
        fit.radius = leastSquaresRadius;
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

// The refusals that hold for every method, then the least-squares circle.
Result<Circle> leastSquaresFit(std::span<const Vec2> points) {
    if (points.size() < 3)
        return Refusal::TooFewPoints;
    std::optional<Circle> start = startFromSample(points);
    NormalEquations first;
    PointSummary summary;
    if (start) {
        SummaryAccumulator sums(points.front());
        first = normalEquations(points, *start, &sums);
        summary = sums.result();
    } else {
        summary = summarise(points);
    }
    if (const std::optional<Refusal> refusal = refusalOf(summary))
        return *refusal;
    const Scatter& s = summary.scatter;
    // On one line: the spread across the principal axis is at most 1e-6 of the
    // spread along it (root mean squares); a circle through such points would
    // have a radius beyond some 1e5 times their length and no meaning.
    if (s.flatness() <= flatnessOfALine)
        return Refusal::PointsOnOneLine;
    if (!start) {
        start = algebraicCircle(points, s.centroid);
        if (!start)
            return Refusal::NoSolution;
        first = normalEquations(points, *start);
    }
    const auto fit = gaussNewton(points, *start, first);
    // An iteration that ends at a negative radius has left the least-squares
    // circle: at its minimum the radius is the mean distance from the centre.
    if (!fit || !std::isfinite(fit->centre.x) || !std::isfinite(fit->centre.y) ||
        !std::isfinite(fit->radius) || !(fit->radius > 0.0))
        return Refusal::NoSolution;
    return *fit;
}

// The centre by each method, from the least-squares circle.
Result<Vec2> centreFor(FitMethod method, std::span<const Vec2> points, const Circle& ls) {
    if (method == FitMethod::LeastSquares)
        return ls.centre;
    const SectorScan around(points, ls.centre);
    if (method == FitMethod::MinimumZone)
        return minimumZoneCentre(points,
                                 around.extremes(SectorScan::Nearest | SectorScan::Farthest),
                                 ls.centre, ls.radius);
    if (method == FitMethod::MaximumInscribed) {
        if (around.gap().atLeastHalfTurn)
            return Refusal::OpenArc;
        return maximumInscribedCentre(
            points, around.extremes(SectorScan::Nearest | SectorScan::AngularEnds), ls.centre,
            ls.radius, around.farthest());
    }
    if (around.gap().overHalfTurn)
        return Refusal::ArcUnderHalfCircle;
    if (const auto centre =
            minimumCircumscribedCentre(points, around.extremes(SectorScan::Farthest), ls.radius))
        return *centre;
    return Refusal::NoSolution;
}

} // namespace

Result<CircleFit> fitCircle(std::span<const Vec2> points, FitMethod method) {
    const Result<Circle> leastSquares = leastSquaresFit(points);
    if (!leastSquares.ok())
        return leastSquares.refusal();
    const Result<Vec2> centre = centreFor(method, points, leastSquares.value());
    if (!centre.ok())
        return centre.refusal();
    const CircleFit fit = describe(points, centre.value(), method, leastSquares.value().radius);
    if (!finite(fit))
        return Refusal::NoSolution;
    return fit;
}
