/*
 * Finds the centre by solving a small linear programme on a working set, then testing every point
 * against the resulting annulus. Points outside join the set and it is solved again, until a round
 * adds none. The final set is returned with the centre, so a later search can start from it.
 */
#include "core/geometry/annulus.h"

#include "core/geometry/pointset.h"
#include "core/geometry/sectors.h"
#include "core/geometry/smalllp.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The programme's dual multipliers are (c, -A, B) in the scaled coordinates.
std::optional<Vec2> centreOnSet(const std::vector<Vec2>& set, Vec2 origin, double scale) {
    SmallLp lp;
    lp.rows = 4;
    for (const Vec2 p : set) {
        const Vec2 q = (1.0 / scale) * (p - origin);
        const double qq = dot(q, q);
        // Outer: q·q - 2 q·c <= A; inner: q·q - 2 q·c >= B.
        lp.columns.insert(lp.columns.end(),
                          {-2 * q.x, -2 * q.y, 1.0, 0.0, 2 * q.x, 2 * q.y, 0.0, 1.0});
        // For q = (1, 0) the outer column reads -2 c.x - A <= -1, which is 1 - 2 c.x <= A.
        lp.costs.push_back(-qq);
        lp.costs.push_back(qq);
    }
    lp.rhs = {0, 0, 1, 1};
    const auto y = solveSmallLp(lp);
    if (!y)
        return std::nullopt;
    return origin + scale * Vec2{(*y)[0], (*y)[1]};
}

} // namespace

std::optional<AreaAnnulus> minimumAreaAnnulus(std::span<const Vec2> points, std::vector<Vec2> set,
                                              Vec2 origin, double scale) {
    for (int round = 0; round < 100; ++round) {
        const auto centre = centreOnSet(set, origin, scale);
        if (!centre)
            return std::nullopt;
        double inner = INFINITY, outer = 0.0;
        for (const Vec2 p : set) {
            inner = std::min(inner, distance(p, *centre));
            outer = std::max(outer, distance(p, *centre));
        }
        const double tolerance =
            16 * DBL_EPSILON * (std::abs(centre->x) + std::abs(centre->y) + outer);
        std::size_t added = 0;
        for (const Vec2 p : violators(points, *centre, outer, inner, tolerance)) {
            // Rounding can report a member again. Adding it twice would keep `added` above zero
            // and use up the rounds without progress.
            if (std::find(set.begin(), set.end(), p) == set.end()) {
                set.push_back(p);
                ++added;
            }
        }
        if (added == 0)
            return AreaAnnulus{*centre, std::move(set)};
    }
    return std::nullopt;
}
