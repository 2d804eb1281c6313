/*
 * Solves the strip exactly on a few points, tests all points against it, adds the worst ones
 * outside and solves again. Slices along the rough direction spread the added points over the
 * length, at most one per slice and side each round. The narrowest strip of a subset is never
 * wider than that of all points, so once it holds them all within tolerance it is the answer.
 */
#include "core/geometry/linezone.h"

#include "core/geometry/convexhull.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

constexpr int sliceCount = 64;

// Over the hull's edges, the one whose farthest corner is nearest.
Strip narrowestStrip(const std::vector<Vec2>& hull) {
    const std::size_t n = hull.size();
    // Needs two distinct corners; with exactly two, their segment is a strip of width 0.
    Strip best{hull[0], (1.0 / length(hull[1] - hull[0])) * (hull[1] - hull[0]), 0.0};
    if (n < 3)
        return best;
    best.width = INFINITY;
    // Carried over from edge to edge: on a counter-clockwise hull the farthest corner only moves
    // forward as the edge turns, so the sweep takes linear time.
    std::size_t far = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = hull[i];
        const Vec2 e = hull[(i + 1) % n] - a;
        while (cross(e, hull[(far + 1) % n] - a) > cross(e, hull[far] - a))
            far = (far + 1) % n;
        const double edgeLength = length(e);
        const double width = cross(e, hull[far] - a) / edgeLength;
        if (width < best.width)
            best = {a, (1.0 / edgeLength) * e, width};
    }
    return best;
}

class Slices {
  public:
    Slices(Vec2 centre, Vec2 direction, double halfLength)
        : m_centre(centre), m_direction(direction), m_halfLength(halfLength) {}

    // The centre gives (0 + 1) * 0.5 * 64 = 32; points past either end count in the outermost
    // slice.
    int of(Vec2 p) const {
        const double s = (dot(m_direction, p - m_centre) / m_halfLength + 1.0) * 0.5 * sliceCount;
        return std::clamp(static_cast<int>(s), 0, sliceCount - 1);
    }

  private:
    Vec2 m_centre;
    Vec2 m_direction;
    double m_halfLength;
};

struct Extreme {
    double value = -INFINITY;
    Vec2 point;
    bool found = false;
    void offer(double v, Vec2 p) {
        if (v > value) {
            value = v;
            point = p;
            found = true;
        }
    }
};

void appendNew(std::vector<Vec2>& set, const std::vector<Extreme>& extremes, int& added) {
    for (const Extreme& e : extremes) {
        if (e.found && std::find(set.begin(), set.end(), e.point) == set.end()) {
            set.push_back(e.point);
            ++added;
        }
    }
}

} // namespace

std::optional<Strip> minimumZoneStrip(std::span<const Vec2> points, Vec2 centre,
                                      Vec2 roughDirection, double halfLength) {
    const Slices slices(centre, roughDirection, halfLength);
    std::vector<Extreme> high(sliceCount), low(sliceCount);
    for (const Vec2 p : points) {
        const double across = cross(roughDirection, p - centre);
        high[slices.of(p)].offer(across, p);
        low[slices.of(p)].offer(-across, p);
    }
    std::vector<Vec2> set;
    int added = 0;
    appendNew(set, high, added);
    appendNew(set, low, added);
    // Grows with the size of the offsets, so that rounding alone does not put the strip's own
    // corners outside it.
    const double tolerance = 16 * DBL_EPSILON * (halfLength + length(points.front() - centre));
    for (int round = 0; round < 100; ++round) {
        const Strip strip = narrowestStrip(convexHull(set));
        std::vector<Extreme> beyond(sliceCount), below(sliceCount);
        for (const Vec2 p : points) {
            const double offset = cross(strip.direction, p - strip.edgeStart);
            if (offset > strip.width + tolerance)
                beyond[slices.of(p)].offer(offset, p);
            else if (offset < -tolerance)
                below[slices.of(p)].offer(-offset, p);
        }
        added = 0;
        appendNew(set, beyond, added);
        appendNew(set, below, added);
        // Also reached when the points still outside are already in the set, where another round
        // would give the same strip.
        if (added == 0)
            return strip;
    }
    return std::nullopt;
}
