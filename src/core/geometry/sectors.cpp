#include "core/geometry/sectors.h"

#include "core/geometry/pointset.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int sectorCount = 32;

int sectorOf(double pseudo) {
    return std::min(sectorCount - 1, static_cast<int>(pseudo * (sectorCount / 4)));
}

// Whether the gap from direction a counter-clockwise to direction b is half a
// turn or more: beyond it, exactly opposite (no turn either way), or a full
// turn (the same direction).
bool atLeastHalfTurn(Vec2 a, Vec2 b) {
    return cross(a, b) <= 0.0;
}

void appendOnce(std::vector<Vec2>& out, Vec2 p) {
    if (std::find(out.begin(), out.end(), p) == out.end())
        out.push_back(p);
}

} // namespace

double pseudoAngle(Vec2 d) {
    const double p = d.x / (std::abs(d.x) + std::abs(d.y));
    return d.y >= 0.0 ? 1.0 - p : 3.0 + p;
}

SectorScan::SectorScan(std::span<const Vec2> points, Vec2 centre)
    : m_centre(centre), m_sectors(sectorCount) {
    for (const Vec2 p : points) {
        const Vec2 d = p - centre;
        if (d.x == 0.0 && d.y == 0.0)
            continue;
        const double a = pseudoAngle(d);
        const double r2 = dot(d, d);
        Sector& s = m_sectors[sectorOf(a)];
        if (s.nearest < 0 || r2 < s.nearest)
            s.nearest = r2, s.nearestPoint = p;
        if (r2 > s.farthest)
            s.farthest = r2, s.farthestPoint = p;
        if (a < s.first)
            s.first = a, s.firstPoint = p;
        if (a > s.last)
            s.last = a, s.lastPoint = p;
    }
}

bool SectorScan::leavesHalfTurn() const {
    std::vector<const Sector*> filled;
    for (const Sector& s : m_sectors)
        if (s.last >= 0.0)
            filled.push_back(&s);
    // Half a turn is exactly 2 in pseudo-angle, which keeps order: gaps well
    // short of it cannot reach half a turn.
    for (std::size_t i = 0; i < filled.size(); ++i) {
        const Sector& from = *filled[i];
        const Sector& to = *filled[(i + 1) % filled.size()];
        double pseudoGap = to.first - from.last;
        if (pseudoGap <= 0.0)
            pseudoGap += 4.0;
        if (pseudoGap >= 1.9 &&
            atLeastHalfTurn(from.lastPoint - m_centre, to.firstPoint - m_centre))
            return true;
    }
    return false;
}

std::vector<Vec2> SectorScan::extremes(int keep) const {
    std::vector<Vec2> out;
    const auto empty = [&](int i) { return m_sectors[(i + sectorCount) % sectorCount].last < 0.0; };
    for (int i = 0; i < sectorCount; ++i) {
        const Sector& s = m_sectors[i];
        if (empty(i))
            continue;
        if (keep & Nearest)
            appendOnce(out, s.nearestPoint);
        if (keep & Farthest)
            appendOnce(out, s.farthestPoint);
        // Between filled sectors any point of each leaves a gap under half a
        // turn; only beside an empty sector do the ends decide it.
        if ((keep & AngularEnds) && empty(i - 1))
            appendOnce(out, s.firstPoint);
        if ((keep & AngularEnds) && empty(i + 1))
            appendOnce(out, s.lastPoint);
    }
    return out;
}

std::vector<Vec2> violators(std::span<const Vec2> points, Vec2 centre, double outer, double inner,
                            double tolerance) {
    struct Worst {
        double by = 0.0;
        Vec2 point;
    };
    std::vector<Worst> beyond(sectorCount), within(sectorCount);
    // Squared distances spare a square root for the many points well inside.
    const double outerLimit = outer + tolerance;
    const double innerLimit = std::max(0.0, inner - tolerance);
    const double outer2 = outerLimit * outerLimit;
    const double inner2 = innerLimit * innerLimit;
    for (const Vec2 p : points) {
        const Vec2 d = p - centre;
        const double r2 = dot(d, d);
        if (r2 > outer2) {
            Worst& w = beyond[sectorOf(pseudoAngle(d))];
            if (r2 - outer2 > w.by)
                w = {r2 - outer2, p};
        } else if (r2 < inner2) {
            Worst& w = within[r2 > 0.0 ? sectorOf(pseudoAngle(d)) : 0];
            if (inner2 - r2 > w.by)
                w = {inner2 - r2, p};
        }
    }
    std::vector<Vec2> out;
    for (const auto* side : {&beyond, &within})
        for (const Worst& w : *side)
            if (w.by > 0.0)
                appendOnce(out, w.point);
    return out;
}
