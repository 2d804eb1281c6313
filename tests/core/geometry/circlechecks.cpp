/*
 * Judges fitted circles by conditions on the result itself, and supplies brute-force reference
 * values to compare a fit with. The checks that return a string give an empty one on success and
 * otherwise the measured value against its bound. Points are widened to long double first, so that
 * rounding here stays below that of a fit done in doubles wherever the platform's long double is
 * wider. The inscribed and circumscribed checks rest on the angular gaps between contacts, the
 * least-squares ones on a shared local model, and the exhaustive searches on centres or directions
 * built from the points.
 */
#include "circlechecks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <vector>

namespace {

using Real = long double;

struct P {
    Real x, y;
};

P toP(Vec2 v) {
    return {v.x, v.y};
}
Real dist(P a, P b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

std::string describe(const char* what, Real value, Real bound) {
    std::ostringstream out;
    out.precision(6);
    out << what << " " << static_cast<double>(value) << " against " << static_cast<double>(bound);
    return out.str();
}

// The largest angle between neighbouring directions of the points within
// `tolerance` of `radius`, seen from the centre; 2 pi for one or none.
Real largestGap(std::span<const Vec2> points, P centre, Real radius, Real tolerance) {
    std::vector<Real> angles;
    for (const Vec2 v : points) {
        const P p = toP(v);
        if (std::abs(dist(p, centre) - radius) <= tolerance)
            angles.push_back(std::atan2(p.y - centre.y, p.x - centre.x));
    }
    // Without contacts there is no first or last angle to read. A full turn exceeds the limit of
    // both callers, so too few contacts fail their checks.
    if (angles.size() < 2)
        return 2 * std::numbers::pi_v<Real>;
    std::sort(angles.begin(), angles.end());
    // The gap across the cut of atan2 at pi, from the last angle round to the first. For -90, 0
    // and 90 degrees it is -90 + 360 - 90 = 180, larger than the two gaps of 90 inside the list.
    Real gap = angles.front() + 2 * std::numbers::pi_v<Real> - angles.back();
    for (std::size_t i = 1; i < angles.size(); ++i)
        gap = std::max(gap, angles[i] - angles[i - 1]);
    return gap;
}

// Solves a 3 by 3 linear system by Gaussian elimination and back substitution, working on copies
// of its arguments. Swapping the largest remaining entry of the column into the pivot row keeps
// the factors f at 1 or below in size, which limits rounding growth. The matrix must not be
// singular, because the pivots are divisors.
std::array<Real, 3> solve3(std::array<std::array<Real, 3>, 3> a, std::array<Real, 3> b) {
    for (int c = 0; c < 3; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 3; ++r)
            if (std::abs(a[r][c]) > std::abs(a[pivot][c]))
                pivot = r;
        std::swap(a[c], a[pivot]);
        std::swap(b[c], b[pivot]);
        for (int r = c + 1; r < 3; ++r) {
            const Real f = a[r][c] / a[c][c];
            for (int k = c; k < 3; ++k)
                a[r][k] -= f * a[c][k];
            b[r] -= f * b[c];
        }
    }
    for (int c = 2; c >= 0; --c) {
        for (int k = c + 1; k < 3; ++k)
            b[c] -= a[c][k] * b[k];
        b[c] /= a[c][c];
    }
    return b;
}

// The width of the zone about a centre.
Real width(std::span<const Vec2> points, P c) {
    Real lo = INFINITY, hi = 0;
    for (const Vec2 v : points) {
        const Real d = dist(toP(v), c);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    return hi - lo;
}

// The distance from c to the closest point, infinite when there are none.
Real nearest(std::span<const Vec2> points, P c) {
    Real lo = INFINITY;
    for (const Vec2 v : points)
        lo = std::min(lo, dist(toP(v), c));
    return lo;
}

// The point equally far from a and b and from c and d, if the bisectors meet.
bool bisectorsMeet(P a, P b, P c, P d, P& out) {
    // Setting the squared distances to a and b equal cancels the squares of the unknown point and
    // leaves the linear equation 2(b - a).p = |b|^2 - |a|^2; c and d give the second. For pairs
    // (0,0),(2,0) and (0,0),(0,4) det is 32 and the result (1,2).
    const Real a11 = 2 * (b.x - a.x), a12 = 2 * (b.y - a.y);
    const Real a21 = 2 * (d.x - c.x), a22 = 2 * (d.y - c.y);
    const Real r1 = (b.x * b.x + b.y * b.y) - (a.x * a.x + a.y * a.y);
    const Real r2 = (d.x * d.x + d.y * d.y) - (c.x * c.x + c.y * c.y);
    const Real det = a11 * a22 - a12 * a21;
    // Parallel bisectors, or a pair of equal points. The output is left untouched then.
    if (det == 0)
        return false;
    out = {(r1 * a22 - r2 * a12) / det, (a11 * r2 - a21 * r1) / det};
    return true;
}

// Twice the signed area of the triangle o, a, b: positive when they run counterclockwise, zero
// when they lie on a line.
Real cross(P o, P a, P b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

} // namespace

namespace {

// Second-order model of the fit in centre x, centre y and radius. The gradient and Hessian belong
// to half the sum of squared residuals, while squares holds the whole sum.
struct LeastSquaresModel {
    std::array<std::array<Real, 3>, 3> hessian{};
    std::array<Real, 3> gradient{};
    Real squares = 0;
    Real rounding = 0; // 8 eps sqrt(sum (d_i + r)^2) in doubles
};

LeastSquaresModel modelAt(std::span<const Vec2> points, P c, Real radius) {
    LeastSquaresModel m;
    Real roundingSquares = 0;
    for (const Vec2 v : points) {
        const P p = toP(v);
        const Real d = dist(p, c);
        const Real ux = (p.x - c.x) / d, uy = (p.y - c.y) / d, e = d - radius;
        // Derivatives of the residual e = d - radius: moving the centre towards a point shortens
        // d, and a larger radius lowers e. No point may lie on c itself, since the direction
        // divides by d.
        const std::array<Real, 3> j{-ux, -uy, -1};
        for (int a = 0; a < 3; ++a) {
            m.gradient[a] += j[a] * e;
            for (int b = 0; b < 3; ++b)
                m.hessian[a][b] += j[a] * j[b];
        }
        // The curvature of the distance, weighted by the residual. With it the Hessian is exact
        // rather than the Gauss-Newton approximation.
        m.hessian[0][0] += e / d * uy * uy;
        m.hessian[0][1] -= e / d * ux * uy;
        m.hessian[1][0] -= e / d * ux * uy;
        m.hessian[1][1] += e / d * ux * ux;
        m.squares += e * e;
        roundingSquares += (d + radius) * (d + radius);
    }
    m.rounding = 8 * std::numeric_limits<double>::epsilon() * std::sqrt(roundingSquares);
    return m;
}

} // namespace

std::string leastSquaresStationary(std::span<const Vec2> points, Vec2 centre, double radius,
                                   double bound) {
    const LeastSquaresModel m = modelAt(points, toP(centre), radius);
    const std::array<Real, 3> step =
        solve3(m.hessian, {-m.gradient[0], -m.gradient[1], -m.gradient[2]});
    const Real largest = std::max({std::abs(step[0]), std::abs(step[1]), std::abs(step[2])});
    const Real gradient =
        std::max({std::abs(m.gradient[0]), std::abs(m.gradient[1]), std::abs(m.gradient[2])});
    // Either test is enough. On ill-conditioned data a gradient at rounding level can still give a
    // long Newton step, so that gradient is accepted by itself. The negated comparisons make a NaN
    // count as a failure.
    if (!(largest <= bound) && !(gradient <= m.rounding))
        return describe("Newton step from the result", largest, bound) + ", " +
               describe("gradient", gradient, m.rounding);
    return {};
}

bool leastSquaresRunsAway(std::span<const Vec2> points, Vec2 centre, double radius,
                          double radiusLimit) {
    // Continues the fit from the given result by damped Gauss-Newton steps and reports whether the
    // radius grows past the limit. Accepted steps cut the damping to a quarter, rejected ones
    // raise it fourfold.
    P c = toP(centre);
    Real r = radius;
    Real damping = 1e-3;
    for (int iteration = 0; iteration < 2000; ++iteration) {
        const LeastSquaresModel m = modelAt(points, c, r);
        // The Gauss-Newton matrix, damped.
        Real gxx = 0, gxy = 0, gyy = 0, gx = 0, gy = 0;
        for (const Vec2 v : points) {
            const P p = toP(v);
            const Real d = dist(p, c);
            const Real ux = (p.x - c.x) / d, uy = (p.y - c.y) / d;
            gxx += ux * ux, gxy += ux * uy, gyy += uy * uy, gx += ux, gy += uy;
        }
        // The curvature terms of modelAt() are left out, so the matrix has no negative direction
        // even where residuals are large. The last row and column are positive because the two
        // minus signs in the derivatives cancel.
        std::array<std::array<Real, 3>, 3> h{
            {{gxx, gxy, gx}, {gxy, gyy, gy}, {gx, gy, Real(points.size())}}};
        for (int a = 0; a < 3; ++a)
            h[a][a] *= 1 + damping;
        const std::array<Real, 3> step =
            solve3(h, {-m.gradient[0], -m.gradient[1], -m.gradient[2]});
        const P next{c.x + step[0], c.y + step[1]};
        const Real nextRadius = r + step[2];
        const LeastSquaresModel trial = modelAt(points, next, nextRadius);
        // Only a strict decrease is accepted; a NaN sum fails the comparison and is rejected like
        // a worse one. After a rejection the centre and radius stay put and a shorter step is
        // tried.
        if (trial.squares < m.squares) {
            c = next, r = nextRadius;
            damping = std::max(damping / 4, Real(1e-12));
            if (r > radiusLimit)
                return true;
            const Real largest =
                std::max({std::abs(step[0]), std::abs(step[1]), std::abs(step[2])});
            if (largest <= 1e-15L * (std::abs(c.x) + std::abs(c.y) + r))
                return false;
        } else {
            damping *= 4;
            // No step improves the fit any more. From 1e-3 this takes 25 rejections in a row.
            if (damping > 1e12)
                return false;
        }
    }
    return r > radiusLimit;
}

// Width of the narrowest strip holding all points. A narrowest strip has one edge through two of
// the points, so trying the direction of each pair finds it; other pairs merely give wider strips.
// In a unit square a side gives 1 and a diagonal 1.414. Without two distinct points the result is
// infinite.
double narrowestStrip(std::span<const Vec2> points) {
    Real best = INFINITY;
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            const P a = toP(points[i]), b = toP(points[j]);
            const Real l = dist(a, b);
            if (l == 0)
                continue;
            // Zero is a true offset here, as a and b lie on the line.
            Real lo = 0, hi = 0;
            for (const Vec2 v : points) {
                const Real offset = cross(a, b, toP(v)) / l;
                lo = std::min(lo, offset);
                hi = std::max(hi, offset);
            }
            best = std::min(best, hi - lo);
        }
    return static_cast<double>(best);
}

// Tests the minimum-zone condition: going round the centre, contacts with the outer and inner
// circles must alternate at least outer, inner, outer, inner. Both radii are taken from the
// points.
std::string zoneCertified(std::span<const Vec2> points, Vec2 centre, double tolerance) {
    const P c = toP(centre);
    Real lo = INFINITY, hi = 0;
    for (const Vec2 v : points) {
        lo = std::min(lo, dist(toP(v), c));
        hi = std::max(hi, dist(toP(v), c));
    }
    std::vector<std::pair<Real, int>> contacts; // angle, +1 outer, -1 inner
    for (const Vec2 v : points) {
        const P p = toP(v);
        const Real d = dist(p, c);
        const Real angle = std::atan2(p.y - c.y, p.x - c.x);
        // A point touching both circles means the zone is at most twice the tolerance wide, where
        // alternation says nothing.
        if (d >= hi - tolerance && d <= lo + tolerance)
            return {};
        if (d >= hi - tolerance)
            contacts.push_back({angle, 1});
        else if (d <= lo + tolerance)
            contacts.push_back({angle, -1});
    }
    std::sort(contacts.begin(), contacts.end());
    int changes = 0;
    // The index wraps round, so the last contact is compared with the first and the count is even.
    // Outer, inner, outer, inner gives 4 changes; outer, outer, inner, inner gives 2 and fails as
    // 1 against 2.
    for (std::size_t i = 0; i < contacts.size(); ++i)
        changes += contacts[i].second != contacts[(i + 1) % contacts.size()].second;
    if (changes < 4)
        return describe("alternations of outer and inner contacts", changes / 2, 2);
    return {};
}

std::string inscribedCertified(std::span<const Vec2> points, Vec2 centre, double radius,
                               double tolerance) {
    const P c = toP(centre);
    const Real closest = nearest(points, c);
    if (closest < radius - tolerance)
        return describe("a point inside the circle, nearer by", radius - closest, tolerance);
    const Real gap = largestGap(points, c, radius, tolerance);
    // The gap must be strictly under half a turn. With just two opposite contacts the centre could
    // move sideways away from both and the circle grow.
    if (!(gap < std::numbers::pi_v<Real>))
        return describe("largest gap between contacts (degrees)",
                        gap * 180 / std::numbers::pi_v<Real>, 180);
    return {};
}

std::string circumscribedCertified(std::span<const Vec2> points, Vec2 centre, double radius,
                                   double tolerance) {
    const P c = toP(centre);
    Real farthest = 0;
    for (const Vec2 v : points)
        farthest = std::max(farthest, dist(toP(v), c));
    if (farthest > radius + tolerance)
        return describe("a point outside the circle, beyond by", farthest - radius, tolerance);
    const Real gap = largestGap(points, c, radius, tolerance);
    // Half a turn is allowed here, since two opposite points already fix the smallest enclosing
    // circle. The slack is the length tolerance as an angle: 0.001 at radius 10 is 0.0001 rad.
    if (!(gap <= std::numbers::pi_v<Real> + tolerance / radius))
        return describe("largest gap between contacts (degrees)",
                        gap * 180 / std::numbers::pi_v<Real>, 180);
    return {};
}

// True when the points lie within the circle that has their longest chord as diameter, and on one
// side of that chord. Two distinct points are needed, as the chord length is a divisor.
bool arcOnChord(std::span<const Vec2> points, double sideMargin, double tolerance) {
    P a{}, b{};
    Real longest = -1;
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t j = i + 1; j < points.size(); ++j)
            if (const Real d = dist(toP(points[i]), toP(points[j])); d > longest)
                longest = d, a = toP(points[i]), b = toP(points[j]);
    const P middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
    // sideMargin is a fraction of half the chord: 0.02 on a chord of 10 allows 0.1 plus the
    // tolerance.
    const Real margin = sideMargin * longest / 2 + tolerance;
    Real left = 0, right = 0;
    for (const Vec2 v : points) {
        const P p = toP(v);
        if (dist(p, middle) > longest / 2 + tolerance)
            return false;
        const Real side = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / longest;
        left = std::max(left, side);
        right = std::max(right, -side);
    }
    return left <= margin || right <= margin;
}

// Tries the centres equally far from one pair of points and from another, separate pair, and keeps
// the smallest zone width over all points. The cost grows with the fifth power of the count, so it
// suits small sets. Fewer than four points give infinity.
double narrowestZone(std::span<const Vec2> points) {
    const std::size_t n = points.size();
    Real best = INFINITY;
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = a + 1; b < n; ++b)
            for (std::size_t c = 0; c < n; ++c)
                for (std::size_t d = c + 1; d < n; ++d) {
                    // The pairs must share no point, and c < a would repeat a combination with its
                    // pairs exchanged. Four points leave three.
                    if (c == a || c == b || d == a || d == b || (c < a))
                        continue;
                    P centre;
                    if (bisectorsMeet(toP(points[a]), toP(points[b]), toP(points[c]),
                                      toP(points[d]), centre))
                        best = std::min(best, width(points, centre));
                }
    return static_cast<double>(best);
}

// Radius of the largest circle through three points that contains the feature and no point deeper
// than the tolerance, or 0 if there is none.
double largestHeldEmptyCircle(std::span<const Vec2> points, Vec2 feature, double tolerance) {
    Real best = 0;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            for (std::size_t k = j + 1; k < n; ++k) {
                const P a = toP(points[i]), b = toP(points[j]), c = toP(points[k]);
                P centre;
                if (!bisectorsMeet(a, b, a, c, centre))
                    continue;
                const Real area = cross(a, b, c);
                // The centre must lie strictly inside the triangle, or the circle could slip out
                // and grow. Multiplying by area makes the signs independent of the order of the
                // points. A right triangle has its centre on a side, gives a zero product and is
                // refused.
                const bool held = cross(a, b, centre) * area > 0 &&
                                  cross(b, c, centre) * area > 0 && cross(c, a, centre) * area > 0;
                const Real r = dist(a, centre);
                if (held && r > best && dist(toP(feature), centre) < r &&
                    nearest(points, centre) >= r - tolerance)
                    best = r;
            }
    return static_cast<double>(best);
}
