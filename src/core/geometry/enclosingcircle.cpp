#include "core/geometry/enclosingcircle.h"

#include "core/geometry/contacts.h"
#include "core/geometry/pointset.h"
#include "core/geometry/sectors.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

namespace {

// A circle with the points that decide it: one, two across its diameter, or three.
struct Disc {
    Vec2 centre;
    double radius = 0.0;
    std::array<Vec2, 3> support{};
    int supportSize = 1;
};

Disc throughTwo(Vec2 a, Vec2 b) {
    return {a + 0.5 * (b - a), 0.5 * length(b - a), {a, b, b}, 2};
}

// The circle through three points, computed relative to the first; points on
// one line give the circle on their farthest pair.
Disc throughThree(Vec2 a, Vec2 b, Vec2 c) {
    const Vec2 ab = b - a;
    const Vec2 ac = c - a;
    const double twiceArea = 2.0 * cross(ab, ac);
    if (twiceArea == 0.0) {
        const Disc candidates[] = {throughTwo(a, b), throughTwo(a, c), throughTwo(b, c)};
        return *std::max_element(std::begin(candidates), std::end(candidates),
                                 [](Disc x, Disc y) { return x.radius < y.radius; });
    }
    const double ab2 = dot(ab, ab);
    const double ac2 = dot(ac, ac);
    const Vec2 offset{(ac.y * ab2 - ab.y * ac2) / twiceArea, (ab.x * ac2 - ac.x * ab2) / twiceArea};
    return {a + offset, length(offset), {a, b, c}, 3};
}

// Welzl's algorithm, iterative form; the set is shuffled with a fixed seed so
// a result never depends on the run.
Disc smallestDisc(std::vector<Vec2> set, double tolerance) {
    std::shuffle(set.begin(), set.end(), std::mt19937(12345));
    const auto outside = [tolerance](const Disc& d, Vec2 p) {
        return distance(p, d.centre) > d.radius + tolerance;
    };
    Disc disc{set[0], 0.0, {set[0], set[0], set[0]}, 1};
    for (std::size_t i = 1; i < set.size(); ++i) {
        if (!outside(disc, set[i]))
            continue;
        disc = {set[i], 0.0, {set[i], set[i], set[i]}, 1};
        for (std::size_t j = 0; j < i; ++j) {
            if (!outside(disc, set[j]))
                continue;
            disc = throughTwo(set[i], set[j]);
            for (std::size_t k = 0; k < j; ++k)
                if (outside(disc, set[k]))
                    disc = throughThree(set[i], set[j], set[k]);
        }
    }
    return disc;
}

// Whether the circle is the feature's size: three of the support with the
// centre strictly inside their triangle, or, for the circle on a chord, points
// on both sides of that chord reaching farther from it than `chordMargin` of
// the radius.
bool surrounded(const Disc& disc, std::span<const Vec2> points) {
    const auto& [a, b, c] = disc.support;
    if (disc.supportSize == 3 && strictlyInsideTriangle(a, b, c, disc.centre))
        return true;
    if (disc.supportSize < 2)
        return false;
    // The two farthest apart of the support span the chord.
    Vec2 from = a, to = b;
    if (disc.supportSize == 3) {
        if (length(c - a) > length(to - from))
            from = a, to = c;
        if (length(c - b) > length(to - from))
            from = b, to = c;
    }
    const Vec2 chord = (1.0 / length(to - from)) * (to - from);
    const double margin = chordMargin * disc.radius;
    bool left = false, right = false;
    for (const Vec2 p : points) {
        const double side = cross(chord, p - disc.centre);
        left = left || side > margin;
        right = right || side < -margin;
    }
    return left && right;
}

} // namespace

Result<Vec2> minimumCircumscribedCentre(std::span<const Vec2> points, std::vector<Vec2> set,
                                        double scale) {
    const double tolerance = 16 * DBL_EPSILON * scale;
    for (int round = 0; round < 100; ++round) {
        const Disc disc = smallestDisc(set, tolerance);
        std::size_t added = 0;
        for (const Vec2 p : violators(points, disc.centre, disc.radius, -1.0, tolerance)) {
            if (std::find(set.begin(), set.end(), p) == set.end()) {
                set.push_back(p);
                ++added;
            }
        }
        if (added == 0)
            return surrounded(disc, points) ? Result<Vec2>(disc.centre)
                                            : Refusal::ArcUnderHalfCircle;
    }
    return Refusal::NoSolution;
}
