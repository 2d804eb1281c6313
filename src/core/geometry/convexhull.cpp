/*
 * Reduces a point set to its hull corners in stages: extreme points form an octagon, points
 * strictly inside it are dropped, and the rest are sorted and chained. The filter loses no corner,
 * because a point strictly inside a polygon of other points cannot be one. The input must hold at
 * least one point, since the search for extremes starts from the first.
 */
#include "core/geometry/convexhull.h"

#include <algorithm>
#include <array>

namespace {

double turn(Vec2 o, Vec2 a, Vec2 b) {
    return cross(a - o, b - o);
}

// The extreme points along eight directions, counter-clockwise; repeats removed.
std::vector<Vec2> extremeOctagon(std::span<const Vec2> points) {
    constexpr std::array<Vec2, 8> directions{
        {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
    std::array<Vec2, 8> best;
    std::array<double, 8> reach;
    best.fill(points.front());
    for (std::size_t k = 0; k < 8; ++k)
        reach[k] = dot(directions[k], points.front());
    for (const Vec2 p : points) {
        for (std::size_t k = 0; k < 8; ++k) {
            const double r = dot(directions[k], p);
            if (r > reach[k]) {
                reach[k] = r;
                best[k] = p;
            }
        }
    }
    std::vector<Vec2> octagon;
    // A point extreme in several directions fills neighbouring slots, so comparing with the
    // previous entry, and then the last with the first, removes the repeats.
    for (const Vec2 p : best)
        if (octagon.empty() || !(octagon.back() == p))
            octagon.push_back(p);
    while (octagon.size() > 1 && octagon.back() == octagon.front())
        octagon.pop_back();
    return octagon;
}

bool strictlyInside(const std::vector<Vec2>& polygon, Vec2 p) {
    // A turn of zero counts as not inside, so points on the octagon's edges and its own corners
    // stay candidates.
    for (std::size_t i = 0; i < polygon.size(); ++i)
        if (turn(polygon[i], polygon[(i + 1) % polygon.size()], p) <= 0.0)
            return false;
    return true;
}

} // namespace

std::vector<Vec2> convexHull(std::span<const Vec2> points) {
    const std::vector<Vec2> octagon = extremeOctagon(points);
    std::vector<Vec2> candidates;
    if (octagon.size() >= 3) {
        for (const Vec2 p : points)
            if (!strictlyInside(octagon, p))
                candidates.push_back(p);
    } else {
        candidates.assign(points.begin(), points.end());
    }
    std::sort(candidates.begin(), candidates.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    if (candidates.size() < 3)
        return candidates;

    // Andrew's monotone chain: the lower hull left to right, then the upper right to left.
    std::vector<Vec2> hull(2 * candidates.size());
    std::size_t k = 0;
    for (const Vec2 p : candidates) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], p) <= 0.0)
            --k;
        hull[k++] = p;
    }
    // Keeps the upper pass from popping the rightmost point, which ends the lower chain and starts
    // the upper one.
    const std::size_t lowerSize = k + 1;
    for (auto it = candidates.rbegin() + 1; it != candidates.rend(); ++it) {
        while (k >= lowerSize && turn(hull[k - 2], hull[k - 1], *it) <= 0.0)
            --k;
        hull[k++] = *it;
    }
    // The upper chain ends on the starting point again, so the last entry is dropped: (0, 0), (1,
    // 0), (2, 0) leaves just the two ends.
    hull.resize(k - 1);
    return hull;
}
