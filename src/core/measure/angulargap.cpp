#include "core/measure/angulargap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int bucketCount = 256;

struct Bucket {
    double lowest = 5.0;
    double highest = -1.0;
    Vec2 first;
    Vec2 last;
};

// The gap from direction a counter-clockwise to direction b, exact in sign
// against half a turn.
AngularGap classify(Vec2 a, Vec2 b) {
    const double c = cross(a, b);
    const double d = dot(a, b);
    if (c < 0.0 || (c == 0.0 && d > 0.0)) // the gap passes half a turn (or is a full turn)
        return {true, true};
    if (c == 0.0) // exactly opposite
        return {true, false};
    return {};
}

} // namespace

double pseudoAngle(Vec2 d) {
    const double p = d.x / (std::abs(d.x) + std::abs(d.y));
    return d.y >= 0.0 ? 1.0 - p : 3.0 + p;
}

AngularGap largestAngularGap(std::span<const Vec2> points, Vec2 centre) {
    std::vector<Bucket> buckets(bucketCount);
    for (const Vec2 p : points) {
        const Vec2 d = p - centre;
        if (d.x == 0.0 && d.y == 0.0)
            continue;
        const double a = pseudoAngle(d);
        Bucket& b = buckets[std::min(bucketCount - 1, static_cast<int>(a * (bucketCount / 4)))];
        if (a < b.lowest) {
            b.lowest = a;
            b.first = d;
        }
        if (a > b.highest) {
            b.highest = a;
            b.last = d;
        }
    }
    std::vector<const Bucket*> filled;
    for (const Bucket& b : buckets)
        if (b.highest >= 0.0)
            filled.push_back(&b);
    AngularGap result;
    if (filled.empty())
        return result;
    // Pseudo-angles keep order, and half a turn is exactly 2 of them; gaps well
    // short of that cannot reach half a turn, the others are decided exactly.
    for (std::size_t i = 0; i < filled.size(); ++i) {
        const Bucket& from = *filled[i];
        const Bucket& to = *filled[(i + 1) % filled.size()];
        double gap = to.lowest - from.highest;
        if (gap <= 0.0)
            gap += 4.0;
        if (gap < 1.9)
            continue;
        const AngularGap g = classify(from.last, to.first);
        result.atLeastHalfTurn = result.atLeastHalfTurn || g.atLeastHalfTurn;
        result.overHalfTurn = result.overHalfTurn || g.overHalfTurn;
    }
    return result;
}
