#include "core/geometry/circlezone.h"

#include "core/geometry/fitresult.h"

#include "core/geometry/pointset.h"
#include "core/geometry/sectors.h"
#include "core/geometry/smalllp.h"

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
// centre to point i), within a box of half-width `reach` around the centre.
// Set up as the dual programme, whose multipliers are delta and the radii;
// costs are taken about a reference radius to keep them small. The box keeps
// the programme bounded when the set does not surround the centre.
std::optional<Vec2> linearisedStep(const std::vector<Vec2>& set, Vec2 centre, Goal goal,
                                   double reach) {
    SmallLp lp;
    lp.rows = goal == Goal::MinimumZone ? 4 : 3;
    const double reference = distance(set.front(), centre);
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
    // The box: each coordinate of delta at most `reach` either way.
    for (const Vec2 side : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}}) {
        lp.columns.insert(lp.columns.end(), {side.x, side.y, 0.0});
        if (goal == Goal::MinimumZone)
            lp.columns.push_back(0.0);
        lp.costs.push_back(reach);
    }
    lp.rhs = goal == Goal::MinimumZone ? std::array<double, 4>{0, 0, 0, 1}
                                       : std::array<double, 4>{0, 0, 1, 0};
    const auto y = solveSmallLp(lp);
    if (!y)
        return std::nullopt;
    return goal == Goal::MinimumZone ? Vec2{-(*y)[0], -(*y)[1]} : Vec2{(*y)[0], (*y)[1]};
}

// Sequential linear programming on the working set in a trust region: a step
// that improves the true (not linearised) goal is taken, one that does not
// shrinks the region. Settled when the step is lost in the rounding of the
// centre's coordinates.
Result<Vec2> solveOnSet(const std::vector<Vec2>& set, Vec2 centre, Goal goal, double scale,
                        double inscribedLimit) {
    double current = badness(set, centre, goal);
    double reach = 0.25 * scale;
    for (int iteration = 0; iteration < 200; ++iteration) {
        const auto step = linearisedStep(set, centre, goal, reach);
        if (!step)
            return Refusal::NoSolution;
        const double stepLength = length(*step);
        const double settled = 4 * DBL_EPSILON * (std::abs(centre.x) + std::abs(centre.y) + scale);
        const double trial = badness(set, centre + *step, goal);
        if (trial <= current) {
            centre = centre + *step;
            current = trial;
            // An inscribed circle held by the points on all sides lies within their hull.
            if (goal == Goal::MaximumInscribed && -current > inscribedLimit)
                return Refusal::OpenArc;
            if (stepLength <= settled)
                return centre;
            // Room for the next step, which near the solution is far shorter.
            reach = std::max(4 * stepLength, 1e-3 * reach);
        } else {
            reach = 0.25 * stepLength;
            if (reach <= settled)
                return centre;
        }
    }
    return Refusal::NoSolution;
}

Result<Vec2> activeSetCentre(std::span<const Vec2> points, std::vector<Vec2> set, Vec2 start,
                             double scale, double inscribedLimit, Goal goal) {
    const double tolerance = 16 * DBL_EPSILON * scale;
    Vec2 centre = start;
    for (int round = 0; round < 100; ++round) {
        const Result<Vec2> solved = solveOnSet(set, centre, goal, scale, inscribedLimit);
        if (!solved.ok())
            return solved;
        centre = solved.value();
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
    return Refusal::NoSolution;
}

} // namespace

Result<Vec2> minimumZoneCentre(std::span<const Vec2> points, std::vector<Vec2> extremes, Vec2 start,
                               double scale) {
    return activeSetCentre(points, std::move(extremes), start, scale, INFINITY, Goal::MinimumZone);
}

Result<Vec2> maximumInscribedCentre(std::span<const Vec2> points, std::vector<Vec2> extremes,
                                    Vec2 start, double scale, double limit) {
    return activeSetCentre(points, std::move(extremes), start, scale, limit,
                           Goal::MaximumInscribed);
}
