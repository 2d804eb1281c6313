#include "core/geometry/leastsquarescircle.h"

#include "core/geometry/linearsolve.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using Matrix3 = std::array<std::array<double, 3>, 3>;

bool finite(const Circle& c) {
    return std::isfinite(c.centre.x) && std::isfinite(c.centre.y) && std::isfinite(c.radius);
}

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
    if (!finite(circle))
        return std::nullopt;
    return circle;
}

// What one pass over the points tells at a circle: the Gauss-Newton matrix
// J^T J, the curvature of the distances that Newton's Hessian adds, the
// gradient J^T e and its rounding bound, the sum of squares and its rounding,
// and the nearest and farthest distance.
struct Pass {
    Matrix3 gaussNewton{};
    double curvatureXX = 0, curvatureXY = 0, curvatureYY = 0;
    std::array<double, 3> gradient{};
    double gradientRounding = 0;
    double squares = 0;
    double squaresRounding = 0;
    double inner = INFINITY;
    double outer = 0;
};

// Two doubles that the compiler keeps in one register (a vector extension of
// GCC and Clang): a pair of points at a time halves the divisions and the
// additions of a pass, which is most of the time a large set takes.
using Pair = double __attribute__((vector_size(16)));

// The sums of a pass, the even points in one lane and the odd in the other.
struct PairSums {
    Pair sxx{}, sxy{}, syy{}, sx{}, sy{}, ex{}, ey{}, e1{}, kxx{}, kxy{}, kyy{};
    Pair squares{}, rounding{}, inner{INFINITY, INFINITY}, outer{};

    void add(Pair dx, Pair dy, Pair radius) {
        const Pair r2 = dx * dx + dy * dy;
        const Pair r{std::sqrt(r2[0]), std::sqrt(r2[1])};
        const Pair inverse = r > 0.0 ? 1.0 / r : 0.0;
        const Pair ux = dx * inverse;
        const Pair uy = dy * inverse;
        const Pair e = r - radius;
        const Pair k = e * inverse;
        sxx += ux * ux, sxy += ux * uy, syy += uy * uy, sx += ux, sy += uy;
        ex += ux * e, ey += uy * e, e1 += e;
        kxx += k * uy * uy, kxy -= k * ux * uy, kyy += k * ux * ux;
        squares += e * e;
        rounding += (e < 0.0 ? -e : e) * (r + radius);
        inner = inner < r ? inner : r;
        outer = outer > r ? outer : r;
    }
};

// One pass; an odd last point is summed apart, in both lanes, and counted once.
Pass passAt(std::span<const Vec2> points, const Circle& c) {
    PairSums pairs, last;
    const Pair cx{c.centre.x, c.centre.x}, cy{c.centre.y, c.centre.y};
    const Pair radius{c.radius, c.radius};
    const std::size_t pairCount = points.size() / 2;
    for (std::size_t i = 0; i < pairCount; ++i) {
        const Vec2 a = points[2 * i];
        const Vec2 b = points[2 * i + 1];
        pairs.add(Pair{a.x, b.x} - cx, Pair{a.y, b.y} - cy, radius);
    }
    const bool odd = points.size() % 2 == 1;
    if (odd) {
        const Vec2 p = points.back();
        last.add(Pair{p.x, p.x} - cx, Pair{p.y, p.y} - cy, radius);
    }
    const auto total = [&](Pair PairSums::*sum) {
        return (pairs.*sum)[0] + (pairs.*sum)[1] + (odd ? (last.*sum)[0] : 0.0);
    };
    const double n = static_cast<double>(points.size());
    const double sx = total(&PairSums::sx), sy = total(&PairSums::sy);
    const double sxy = total(&PairSums::sxy), e1 = total(&PairSums::e1);
    const double squares = total(&PairSums::squares);
    Pass pass;
    // Jacobian row (-ux, -uy, -1).
    pass.gaussNewton = {
        {{total(&PairSums::sxx), sxy, sx}, {sxy, total(&PairSums::syy), sy}, {sx, sy, n}}};
    pass.curvatureXX = total(&PairSums::kxx);
    pass.curvatureXY = total(&PairSums::kxy);
    pass.curvatureYY = total(&PairSums::kyy);
    pass.gradient = {-total(&PairSums::ex), -total(&PairSums::ey), -e1};
    // sum (d_i + r)^2 = sum (e_i + 2 r)^2.
    const double r = c.radius;
    pass.gradientRounding =
        8 * DBL_EPSILON * std::sqrt(std::max(0.0, squares + 4 * r * e1 + 4 * n * r * r));
    pass.squares = squares;
    pass.squaresRounding = 8 * DBL_EPSILON * total(&PairSums::rounding);
    pass.inner = std::min({pairs.inner[0], pairs.inner[1], odd ? last.inner[0] : INFINITY});
    pass.outer = std::max({pairs.outer[0], pairs.outer[1], odd ? last.outer[0] : 0.0});
    return pass;
}

bool positiveDefinite(const Matrix3& h) {
    const double minor2 = h[0][0] * h[1][1] - h[0][1] * h[1][0];
    const double det = h[0][0] * (h[1][1] * h[2][2] - h[1][2] * h[2][1]) -
                       h[0][1] * (h[1][0] * h[2][2] - h[1][2] * h[2][0]) +
                       h[0][2] * (h[1][0] * h[2][1] - h[1][1] * h[2][0]);
    return h[0][0] > 0.0 && minor2 > 0.0 && det > 0.0;
}

// Newton's step where the exact Hessian is positive definite, Gauss-Newton's otherwise.
std::optional<std::array<double, 3>> stepAt(const Pass& pass) {
    Matrix3 h = pass.gaussNewton;
    h[0][0] += pass.curvatureXX;
    h[0][1] += pass.curvatureXY;
    h[1][0] += pass.curvatureXY;
    h[1][1] += pass.curvatureYY;
    const std::array<double, 3> minusGradient{-pass.gradient[0], -pass.gradient[1],
                                              -pass.gradient[2]};
    return solveLinear(positiveDefinite(h) ? h : pass.gaussNewton, minusGradient);
}

double largest(const std::array<double, 3>& v) {
    return std::max({std::abs(v[0]), std::abs(v[1]), std::abs(v[2])});
}

LeastSquaresCircle settled(const Circle& c, const Pass& pass) {
    return {c, pass.inner, pass.outer};
}

// The iteration and its convergence criteria as the header states them.
Result<LeastSquaresCircle> iterate(std::span<const Vec2> points, Circle c, Pass pass,
                                   double spread) {
    double previousStep = INFINITY;
    for (int iteration = 0; iteration < 100; ++iteration) {
        const auto step = stepAt(pass);
        if (!step)
            return Refusal::NoSolution;
        const double stepSize = largest(*step);
        const bool gradientAtRounding = largest(pass.gradient) <= pass.gradientRounding;
        if (stepSize <= 64 * DBL_EPSILON * (std::abs(c.centre.x) + std::abs(c.centre.y) + c.radius))
            return settled(c, pass);
        if (gradientAtRounding && stepSize >= 0.5 * previousStep && stepSize <= 1e-6 * spread)
            return settled(c, pass);
        if (!std::isfinite(stepSize))
            return Refusal::NoSolution;
        previousStep = stepSize;
        Circle next{c.centre + Vec2{(*step)[0], (*step)[1]}, c.radius + (*step)[2]};
        for (int halving = 0;; ++halving) {
            if (halving == 40)
                return gradientAtRounding ? Result<LeastSquaresCircle>(settled(c, pass))
                                          : Refusal::NoSolution;
            const Pass trial = passAt(points, next);
            if (trial.squares <= pass.squares + pass.squaresRounding + trial.squaresRounding) {
                c = next;
                pass = trial;
                break;
            }
            next = {c.centre + 0.5 * (next.centre - c.centre),
                    c.radius + 0.5 * (next.radius - c.radius)};
        }
        if (c.radius > 1e6 * spread)
            return Refusal::LineFitsBetter;
    }
    return Refusal::NoSolution;
}

// The root-mean-square distance of the points from their centroid.
double spreadOf(const PointSummary& summary, std::size_t count) {
    const Scatter& s = summary.scatter;
    return std::sqrt((s.sxx + s.syy) / static_cast<double>(count));
}

// A large set starts from the least-squares fit to an even sample of it,
// which leaves the whole set a step or two to go. Nothing for a small set,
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
    if (circleRefusalOf(summary))
        return std::nullopt;
    const auto start = algebraicCircle(sample, summary.scatter.centroid);
    if (!start)
        return std::nullopt;
    const auto fit =
        iterate(sample, *start, passAt(sample, *start), spreadOf(summary, sample.size()));
    return fit.ok() ? std::optional<Circle>(fit.value().circle) : std::nullopt;
}

} // namespace

Result<LeastSquaresCircle> leastSquaresCircle(std::span<const Vec2> points) {
    return leastSquaresCircle(points, summarise(points));
}

Result<LeastSquaresCircle> leastSquaresCircle(std::span<const Vec2> points,
                                              const PointSummary& summary) {
    if (const std::optional<Refusal> refusal = circleRefusalOf(summary))
        return *refusal;
    std::optional<Circle> start = startFromSample(points);
    if (!start)
        start = algebraicCircle(points, summary.scatter.centroid);
    if (!start)
        return Refusal::NoSolution;
    const Result<LeastSquaresCircle> fit =
        iterate(points, *start, passAt(points, *start), spreadOf(summary, points.size()));
    if (fit.ok() && !(fit.value().circle.radius > 0.0 && finite(fit.value().circle)))
        return Refusal::NoSolution;
    return fit;
}
