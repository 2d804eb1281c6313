/*
 * Reduces a point set to at most a few points per direction: the plane around the centre is cut
 * into 32 sectors, and each sector keeps one winner per criterion. Both functions offer points in
 * a single pass, then gather the winners without duplicates.
 */
#include "core/measure/workingset.h"

#include "core/measure/angulargap.h"
#include "core/measure/pointset.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int sectorCount = 32;

// A full turn measures 4, so 2.6 gives 20.8 and sector 20; the cap keeps 4 itself inside the
// arrays.
int sectorOf(Vec2 d) {
    return std::min(sectorCount - 1, static_cast<int>(pseudoAngle(d) * (sectorCount / 4)));
}

// The value -1 marks an empty sector, so offers must not be negative; on a tie the earlier point
// stays.
struct Extreme {
    double value = -1.0;
    Vec2 point;
    void offer(double v, Vec2 p) {
        if (v > value) {
            value = v;
            point = p;
        }
    }
};

void appendFound(std::vector<Vec2>& out, const std::vector<Extreme>& extremes) {
    for (const Extreme& e : extremes)
        if (e.value >= 0.0 && std::find(out.begin(), out.end(), e.point) == out.end())
            out.push_back(e.point);
}

} // namespace

std::vector<Vec2> WorkingSet::initial(std::span<const Vec2> points, Vec2 centre, Reach reach) {
    std::vector<Extreme> nearest(sectorCount), farthest(sectorCount), first(sectorCount),
        last(sectorCount);
    for (const Vec2 p : points) {
        const Vec2 d = p - centre;
        if (d.x == 0.0 && d.y == 0.0)
            continue;
        const double a = pseudoAngle(d);
        const int s = std::min(sectorCount - 1, static_cast<int>(a * (sectorCount / 4)));
        const double r = distance(p, centre);
        // The reciprocal lets the nearest point win: distance 2 offers 0.5 and beats 0.25 from
        // distance 4.
        nearest[s].offer(1.0 / r, p);
        farthest[s].offer(r, p);
        first[s].offer(4.0 - a, p);
        last[s].offer(a, p);
    }
    std::vector<Vec2> out;
    if (reach & Nearest)
        appendFound(out, nearest);
    if (reach & Farthest)
        appendFound(out, farthest);
    appendFound(out, first);
    appendFound(out, last);
    return out;
}

std::vector<Vec2> WorkingSet::violators(std::span<const Vec2> points, Vec2 centre, double outer,
                                        double inner, double tolerance) {
    std::vector<Extreme> beyond(sectorCount), within(sectorCount);
    for (const Vec2 p : points) {
        const Vec2 d = p - centre;
        const double r = distance(p, centre);
        // A point exactly on the centre has no direction, so sector 0 takes it.
        if (r > outer + tolerance)
            beyond[sectorOf(d)].offer(r - outer, p);
        else if (r < inner - tolerance)
            within[r > 0.0 ? sectorOf(d) : 0].offer(inner - r, p);
    }
    // Stays empty when no point breaks either bound by more than the tolerance.
    std::vector<Vec2> out;
    appendFound(out, beyond);
    appendFound(out, within);
    return out;
}
