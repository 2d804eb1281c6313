/*
 * Averages points in two passes and checks whole sets for equality or finiteness in one scan.
 */
#include "core/measure/centroid.h"

#include <algorithm>

Vec2 centroid(std::span<const Vec2> points) {
    const Vec2 origin = points.front();
    double sx = 0.0;
    double sy = 0.0;
    for (const Vec2 p : points) {
        // For x values 1000001 and 1000003 this sums 0 and 2, giving the mean 1000001 + 1.
        sx += p.x - origin.x;
        sy += p.y - origin.y;
    }
    const double n = static_cast<double>(points.size());
    const Vec2 mean = origin + Vec2{sx / n, sy / n};
    // A second pass about the first estimate removes most of the rounding of the first.
    double cx = 0.0;
    double cy = 0.0;
    for (const Vec2 p : points) {
        cx += p.x - mean.x;
        cy += p.y - mean.y;
    }
    return mean + Vec2{cx / n, cy / n};
}

bool allPointsSame(std::span<const Vec2> points) {
    // The first point is read before the scan, so the span must not be empty.
    return std::all_of(points.begin(), points.end(),
                       [first = points.front()](Vec2 p) { return p == first; });
}

bool allFinite(std::span<const Vec2> points) {
    // An empty span passes.
    return std::all_of(points.begin(), points.end(),
                       [](Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}
