#include "core/geometry/circlezone.h"

#include "core/geometry/contacts.h"
#include "core/geometry/convexhull.h"
#include "core/geometry/pointset.h"
#include "core/geometry/sectors.h"
#include "core/geometry/smalllp.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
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

// A side of the working set's hull: the centre must keep normal·c <= offset.
struct Wall {
    Vec2 normal;
    double offset = 0.0;
};

// The sides of the set's convex hull, counter-clockwise, with outward normals.
std::vector<Wall> wallsOf(const std::vector<Vec2>& set) {
    const std::vector<Vec2> hull = convexHull(set);
    std::vector<Wall> walls;
    if (hull.size() < 3)
        return walls;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const Vec2 a = hull[i];
        const Vec2 edge = hull[(i + 1) % hull.size()] - a;
        const Vec2 normal = (1.0 / length(edge)) * Vec2{edge.y, -edge.x};
        walls.push_back({normal, dot(normal, a)});
    }
    return walls;
}

// The move of the centre that solves the problem with each distance replaced
// by its first-order change, d_i - u_i·delta (u_i the unit vector from the
// centre to point i), within a box of half-width `reach` around the centre
// and, for the inscribed circle, within the walls. Set up as the dual
// programme, whose multipliers are delta and the radii; costs are taken about
// a reference radius to keep them small.
std::optional<Vec2> linearisedStep(const std::vector<Vec2>& set, Vec2 centre, Goal goal,
                                   double reach, const std::vector<Wall>& walls) {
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
    const auto limit = [&](Vec2 normal, double room) {
        lp.columns.insert(lp.columns.end(), {normal.x, normal.y, 0.0});
        if (goal == Goal::MinimumZone)
            lp.columns.push_back(0.0);
        lp.costs.push_back(room);
    };
    for (const Vec2 side : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}})
        limit(side, reach);
    // Only walls the box can reach constrain the step.
    for (const Wall& wall : walls) {
        const double room = std::max(0.0, wall.offset - dot(wall.normal, centre));
        if (room <= 1.5 * reach)
            limit(wall.normal, room);
    }
    lp.rhs = goal == Goal::MinimumZone ? std::array<double, 4>{0, 0, 0, 1}
                                       : std::array<double, 4>{0, 0, 1, 0};
    const auto y = solveSmallLp(lp);
    if (!y)
        return std::nullopt;
    return goal == Goal::MinimumZone ? Vec2{-(*y)[0], -(*y)[1]} : Vec2{(*y)[0], (*y)[1]};
}

double settledLength(Vec2 centre, double scale) {
    return 4 * DBL_EPSILON * (std::abs(centre.x) + std::abs(centre.y) + scale);
}

// Sequential linear programming on the working set in a trust region: a step
// that improves the true (not linearised) goal is taken, one that does not
// shrinks the region. Settled when the step is lost in the rounding of the
// centre's coordinates.
std::optional<Vec2> solveOnSet(const std::vector<Vec2>& set, Vec2 centre, Goal goal, double scale,
                               const std::vector<Wall>& walls) {
    double current = badness(set, centre, goal);
    double reach = 0.25 * scale;
    for (int iteration = 0; iteration < 200; ++iteration) {
        const auto step = linearisedStep(set, centre, goal, reach, walls);
        if (!step)
            return std::nullopt;
        const double stepLength = length(*step);
        const double settled = settledLength(centre, scale);
        const double trial = badness(set, centre + *step, goal);
        if (trial <= current) {
            centre = centre + *step;
            current = trial;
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
    return std::nullopt;
}

double contactTolerance(Vec2 centre, double radius) {
    return 64 * DBL_EPSILON * (std::abs(centre.x) + std::abs(centre.y) + radius);
}

bool addNew(std::vector<Vec2>& set, const std::vector<Vec2>& candidates) {
    bool added = false;
    for (const Vec2 p : candidates) {
        if (std::find(set.begin(), set.end(), p) == set.end()) {
            set.push_back(p);
            added = true;
        }
    }
    return added;
}

// The point farthest beyond each wall the centre lies on, if any lies beyond it.
std::vector<Vec2> beyondWalls(std::span<const Vec2> points, const std::vector<Wall>& walls,
                              Vec2 centre, double tolerance) {
    std::vector<Vec2> out;
    for (const Wall& wall : walls) {
        if (wall.offset - dot(wall.normal, centre) > tolerance)
            continue;
        double farthest = wall.offset + tolerance;
        std::optional<Vec2> beyond;
        for (const Vec2 p : points) {
            if (dot(wall.normal, p) > farthest) {
                farthest = dot(wall.normal, p);
                beyond = p;
            }
        }
        if (beyond)
            out.push_back(*beyond);
    }
    return out;
}

bool onAWall(const std::vector<Wall>& walls, Vec2 centre, double tolerance) {
    return std::any_of(walls.begin(), walls.end(), [&](const Wall& wall) {
        return wall.offset - dot(wall.normal, centre) <= tolerance;
    });
}

} // namespace

Result<Vec2> minimumZoneCentre(std::span<const Vec2> points, std::vector<Vec2> set, Vec2 start,
                               double scale) {
    Vec2 centre = start;
    for (int round = 0; round < 100; ++round) {
        const auto solved = solveOnSet(set, centre, Goal::MinimumZone, scale, {});
        if (!solved)
            return Refusal::NoSolution;
        centre = *solved;
        const Radii onSet = radiiAbout(set, centre);
        const double tolerance =
            16 * DBL_EPSILON * (std::abs(centre.x) + std::abs(centre.y) + scale);
        if (addNew(set, violators(points, centre, onSet.outer, onSet.inner, tolerance)))
            continue;
        const Radii all = radiiAbout(points, centre);
        if (!zoneContactsAlternate(points, centre, all.outer, all.inner,
                                   contactTolerance(centre, all.outer)))
            return Refusal::NoSolution;
        return centre;
    }
    return Refusal::NoSolution;
}

Result<Vec2> maximumInscribedCentre(std::span<const Vec2> points, std::vector<Vec2> set, Vec2 start,
                                    double scale) {
    Vec2 centre = start;
    for (int round = 0; round < 100; ++round) {
        const std::vector<Wall> walls = wallsOf(set);
        if (walls.empty())
            return Refusal::NoSolution;
        const auto solved = solveOnSet(set, centre, Goal::MaximumInscribed, scale, walls);
        if (!solved)
            return Refusal::NoSolution;
        centre = *solved;
        const Radii onSet = radiiAbout(set, centre);
        const double tolerance = contactTolerance(centre, onSet.inner);
        const bool addedInside =
            addNew(set, violators(points, centre, std::numeric_limits<double>::infinity(),
                                  onSet.inner, tolerance / 4));
        const bool addedBeyond = addNew(set, beyondWalls(points, walls, centre, tolerance));
        if (addedInside || addedBeyond)
            continue;
        if (onAWall(walls, centre, tolerance))
            return Refusal::OpenArc;
        const Radii all = radiiAbout(points, centre);
        if (all.inner < onSet.inner - tolerance ||
            !contactsSurround(points, centre, all.inner, tolerance))
            return Refusal::NoSolution;
        return centre;
    }
    return Refusal::NoSolution;
}
