#include "core/geometry/circlezone.h"

#include "core/geometry/contacts.h"
#include "core/geometry/convexhull.h"
#include "core/geometry/fit.h"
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

// The centre of the circle through three points, computed relative to the first.
std::optional<Vec2> circumcentre(Vec2 a, Vec2 b, Vec2 c) {
    const Vec2 ab = b - a;
    const Vec2 ac = c - a;
    const double twiceArea = 2.0 * cross(ab, ac);
    if (twiceArea == 0.0)
        return std::nullopt;
    const double ab2 = dot(ab, ab);
    const double ac2 = dot(ac, ac);
    return a + Vec2{(ac.y * ab2 - ab.y * ac2) / twiceArea, (ab.x * ac2 - ac.x * ab2) / twiceArea};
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
// (near the end, where the programme's own tolerance moves the step while
// the goal stays put) shrinks the region, and so does a programme the simplex
// gives up on. Settled when the step or the region is lost in the rounding of
// the centre's coordinates.
// Where the search on the working set ended.
struct OnSet {
    enum State { Settled, RanAway, Failed } state;
    Vec2 centre;
};

OnSet solveOnSet(const std::vector<Vec2>& set, Vec2 centre, Goal goal, double scale,
                 const std::vector<Wall>& walls) {
    double current = badness(set, centre, goal);
    double reach = 0.25 * scale;
    for (int iteration = 0; iteration < 200; ++iteration) {
        const auto step = linearisedStep(set, centre, goal, reach, walls);
        const double settled = settledLength(centre, scale);
        if (!step) {
            // The simplex gave up within its tolerances: try a smaller region.
            reach *= 0.25;
            if (reach <= settled)
                return {OnSet::Settled, centre};
            continue;
        }
        // Only a zone can run away: the inscribed circle is held within the walls.
        if (distance(centre, set.front()) > 1e6 * scale)
            return {OnSet::RanAway, centre};
        const double stepLength = length(*step);
        const double trial = badness(set, centre + *step, goal);
        if (trial < current) {
            centre = centre + *step;
            current = trial;
            if (stepLength <= settled)
                return {OnSet::Settled, centre};
            // Room for the next step, which near the solution is far shorter.
            reach = std::max(4 * stepLength, 1e-3 * reach);
        } else {
            reach = 0.25 * stepLength;
            if (reach <= settled)
                return {OnSet::Settled, centre};
        }
    }
    return {OnSet::Failed, centre};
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

// Near the centre of a round feature the nearest points make many empty
// circles of almost the same size, each a local maximum of r where its three
// points surround its centre; an ascent stops at one of them, or passes them
// all on its way to the hull's edge. The largest circle through three of the
// `count` points of the set nearest `anchor` that surround its centre, is
// empty of the set, holds `feature` inside and is larger than `floor`, if any.
std::optional<Vec2> largestHeldNearby(const std::vector<Vec2>& set, std::size_t count, Vec2 anchor,
                                      Vec2 feature, double floor, double tolerance) {
    std::vector<std::pair<double, Vec2>> byDistance;
    byDistance.reserve(set.size());
    for (const Vec2 p : set)
        byDistance.push_back({dot(p - anchor, p - anchor), p});
    std::nth_element(byDistance.begin(), byDistance.begin() + (count - 1), byDistance.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vec2> near;
    near.reserve(set.size());
    for (const auto& [squared, p] : byDistance)
        near.push_back(p);
    double best = floor + tolerance;
    std::optional<Vec2> found;
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            for (std::size_t k = j + 1; k < count; ++k) {
                const auto c = circumcentre(near[i], near[j], near[k]);
                if (!c)
                    continue;
                const double r = distance(near[i], *c);
                if (r <= best || distance(feature, *c) >= r ||
                    !strictlyInsideTriangle(near[i], near[j], near[k], *c))
                    continue;
                // Squared distances, the nearest points first: the likeliest inside.
                const double limit = (r - tolerance) * (r - tolerance);
                if (std::all_of(near.begin(), near.end(),
                                [&](Vec2 p) { return dot(p - *c, p - *c) >= limit; }))
                    best = r, found = *c;
            }
    return found;
}

bool within(const std::vector<Wall>& walls, Vec2 c) {
    return std::all_of(walls.begin(), walls.end(),
                       [&](const Wall& w) { return dot(w.normal, c) < w.offset; });
}

} // namespace

Result<Vec2> minimumZoneCentre(std::span<const Vec2> points, std::vector<Vec2> set, Vec2 start,
                               double scale) {
    Vec2 centre = start;
    for (int round = 0; round < 100; ++round) {
        const OnSet solved = solveOnSet(set, centre, Goal::MinimumZone, scale, {});
        if (solved.state == OnSet::Failed)
            return Refusal::NoSolution;
        // A set that runs away may be held by a line only for want of points:
        // those the far annulus leaves out join it, and it starts again.
        const Vec2 end = solved.centre;
        const Radii onSet = radiiAbout(set, end);
        const double tolerance = 16 * DBL_EPSILON * (std::abs(end.x) + std::abs(end.y) + scale);
        if (addNew(set, violators(points, end, onSet.outer, onSet.inner, tolerance))) {
            if (solved.state == OnSet::Settled)
                centre = end;
            continue;
        }
        if (solved.state == OnSet::RanAway)
            return Refusal::LineFitsBetter;
        centre = end;
        const Radii all = radiiAbout(points, centre);
        if (zoneContactsAlternate(points, centre, all.outer, all.inner,
                                  contactTolerance(centre, all.outer)))
            return centre;
        // Settled short of a certificate on its way to two straight lines.
        const Result<LineFit> strip = fitLine(points, FitMethod::MinimumZone);
        if (strip.ok() && strip.value().form <= all.outer - all.inner)
            return Refusal::LineFitsBetter;
        return Refusal::NoSolution;
    }
    return Refusal::NoSolution;
}

Result<Vec2> maximumInscribedCentre(std::span<const Vec2> points, std::vector<Vec2> set,
                                    Vec2 around, Vec2 feature, double scale) {
    // Few points are searched whole, many near the anchors.
    constexpr std::size_t few = 32;
    if (points.size() <= few)
        set.assign(points.begin(), points.end());
    Vec2 from = around;
    for (int round = 0; round < 100; ++round) {
        const std::vector<Wall> walls = wallsOf(set);
        if (walls.empty())
            return Refusal::NoSolution;
        if (within(walls, feature))
            from = feature;
        const OnSet solved = solveOnSet(set, from, Goal::MaximumInscribed, scale, walls);
        if (solved.state != OnSet::Settled)
            return Refusal::NoSolution;
        const Vec2 end = solved.centre;
        const double reached = radiiAbout(set, end).inner;
        const double tolerance = contactTolerance(end, reached);
        std::optional<Vec2> best;
        if (!onAWall(walls, end, tolerance) && distance(feature, end) < reached &&
            contactsSurround(set, end, reached, tolerance))
            best = end;
        // From the ascent's end, and from the feature's centre unless the
        // ascent ended held; then from each larger circle found, until none is.
        std::vector<Vec2> anchors{end};
        if (!best)
            anchors.push_back(feature);
        while (!anchors.empty()) {
            const Vec2 anchor = anchors.back();
            anchors.pop_back();
            const double floor = best ? radiiAbout(set, *best).inner : 0.0;
            const std::size_t count =
                points.size() <= few ? set.size() : std::min<std::size_t>(10, set.size());
            if (const auto larger =
                    largestHeldNearby(set, count, anchor, feature, floor, tolerance)) {
                best = larger;
                anchors.push_back(*larger);
            }
        }
        if (!best) {
            // On the working set's hull: on the points' own, or short of it.
            if (addNew(set, beyondWalls(points, walls, end, tolerance))) {
                from = end;
                continue;
            }
            return Refusal::OpenArc;
        }
        const double radius = radiiAbout(set, *best).inner;
        from = *best;
        if (addNew(set, violators(points, *best, std::numeric_limits<double>::infinity(), radius,
                                  tolerance / 4)))
            continue;
        const Radii all = radiiAbout(points, *best);
        if (all.inner < radius - tolerance ||
            !contactsSurround(points, *best, all.inner, tolerance))
            return Refusal::NoSolution;
        return *best;
    }
    return Refusal::NoSolution;
}
