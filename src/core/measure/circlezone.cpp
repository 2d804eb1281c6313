#include "core/measure/circlezone.h"

#include "core/measure/pointset.h"
#include "core/measure/sectors.h"
#include "core/measure/smalllp.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace {

enum class Goal { MinimumZone, MaximumInscribed };

struct Radii {
    double inner = std::numeric_limits<double>::infinity();
    double outer = 0.0;
};

Radii radiiAbout(std::span<const Vec2> points, Vec2 centre) {
    Radii r;
    for (const Vec2 p : points) {
        const double d = distance(p, centre);
        r.inner = std::min(r.inner, d);
        r.outer = std::max(r.outer, d);
    }
    return r;
}

// What the goal makes small: the zone's width, or minus the inscribed radius.
double badness(std::span<const Vec2> points, Vec2 centre, Goal goal) {
    const Radii r = radiiAbout(points, centre);
    return goal == Goal::MinimumZone ? r.outer - r.inner : -r.inner;
}

// The move of the centre that solves the problem with each distance replaced
// by its first-order change, d_i - u_i·delta (u_i the unit vector from the
// centre to point i). Set up as the dual programme, whose multipliers are
// delta and the radii; costs are taken about `reference` to keep them small.
std::optional<Vec2> linearisedStep(const std::vector<Vec2>& set, Vec2 centre, Goal goal) {
    SmallLp lp;
    lp.rows = goal == Goal::MinimumZone ? 4 : 3;
    const double reference = length(set.front() - centre);
    for (const Vec2 p : set) {
        const Vec2 d = p - centre;
        const double r = distance(p, centre);
        if (r == 0.0)
            continue;
        const Vec2 u = (1.0 / r) * d;
        if (goal == Goal::MinimumZone) {
            // Outer contact u·delta + m + t = d; inner contact u·delta + m - t = d.
            lp.columns.insert(lp.columns.end(), {u.x, u.y, 1.0, 1.0, -u.x, -u.y, -1.0, 1.0});
            lp.costs.push_back(-(r - reference));
            lp.costs.push_back(r - reference);
        } else {
            // Contact u·delta + r = d.
            lp.columns.insert(lp.columns.end(), {u.x, u.y, 1.0});
            lp.costs.push_back(r - reference);
        }
    }
    lp.rhs = goal == Goal::MinimumZone ? std::array<double, 4>{0, 0, 0, 1}
                                       : std::array<double, 4>{0, 0, 1, 0};
    const auto y = solveSmallLp(lp);
    if (!y)
        return std::nullopt;
    return goal == Goal::MinimumZone ? Vec2{-(*y)[0], -(*y)[1]} : Vec2{(*y)[0], (*y)[1]};
}

// Sequential linear programming on the working set, with the step halved
// while it does not improve the true (not linearised) goal.
std::optional<Vec2> solveOnSet(const std::vector<Vec2>& set, Vec2 centre, Goal goal, double scale) {
    double current = badness(set, centre, goal);
    for (int iteration = 0; iteration < 100; ++iteration) {
        auto step = linearisedStep(set, centre, goal);
        if (!step)
            return std::nullopt;
        Vec2 delta = *step;
        bool moved = false;
        for (int halving = 0; halving < 60 && !moved; ++halving) {
            const double trial = badness(set, centre + delta, goal);
            if (trial <= current) {
                centre = centre + delta;
                current = trial;
                moved = true;
            } else {
                delta = 0.5 * delta;
            }
        }
        // Settled when the step is lost in the rounding of the centre's coordinates.
        const double size = std::abs(centre.x) + std::abs(centre.y) + scale;
        if (!moved || length(delta) <= 4 * DBL_EPSILON * size)
            return centre;
    }
    return std::nullopt;
}

std::optional<Vec2> activeSetCentre(std::span<const Vec2> points, std::vector<Vec2> set, Vec2 start,
                                    double scale, Goal goal) {
    const double tolerance = 16 * DBL_EPSILON * scale;
    Vec2 centre = start;
    for (int round = 0; round < 100; ++round) {
        const auto solved = solveOnSet(set, centre, goal, scale);
        if (!solved)
            return std::nullopt;
        centre = *solved;
        const Radii onSet = radiiAbout(set, centre);
        const double outer =
            goal == Goal::MinimumZone ? onSet.outer : std::numeric_limits<double>::infinity();
        std::size_t added = 0;
        for (const Vec2 p : violators(points, centre, outer, onSet.inner, tolerance)) {
            if (std::find(set.begin(), set.end(), p) == set.end()) {
                set.push_back(p);
                ++added;
            }
        }
        if (added == 0)
            return centre;
    }
    return std::nullopt;
}

} // namespace

std::optional<Vec2> minimumZoneCentre(std::span<const Vec2> points, std::vector<Vec2> extremes,
                                      Vec2 start, double scale) {
    return activeSetCentre(points, std::move(extremes), start, scale, Goal::MinimumZone);
}

std::optional<Vec2> maximumInscribedCentre(std::span<const Vec2> points, std::vector<Vec2> extremes,
                                           Vec2 start, double scale) {
    return activeSetCentre(points, std::move(extremes), start, scale, Goal::MaximumInscribed);
}
