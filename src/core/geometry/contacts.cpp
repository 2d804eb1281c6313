/*
 * Decides, from the points lying within a tolerance of a circle, whether a zone or an inscribed
 * circle is held in place. Both contact tests look at how the contacts are spread round the
 * centre, and answer false when there are none. The triangle test needs only the signs of cross
 * products.
 */
#include "core/geometry/contacts.h"

#include "core/geometry/pointset.h"
#include "core/geometry/sectors.h"

#include <algorithm>
#include <cmath>
#include <vector>

bool zoneContactsAlternate(std::span<const Vec2> points, Vec2 centre, double outer, double inner,
                           double tolerance) {
    struct Contact {
        double angle;
        bool outer;
    };
    std::vector<Contact> contacts;
    for (const Vec2 p : points) {
        const double d = distance(p, centre);
        const bool isOuter = d >= outer - tolerance;
        const bool isInner = d <= inner + tolerance;
        if (isOuter && isInner)
            return true;
        if (isOuter || isInner)
            contacts.push_back({pseudoAngle(p - centre), isOuter});
    }
    std::sort(contacts.begin(), contacts.end(),
              [](Contact a, Contact b) { return a.angle < b.angle; });
    int changes = 0;
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        const Contact& next = contacts[(i + 1) % contacts.size()];
        if (contacts[i].outer != next.outer) {
            // One direction holding both kinds: their unit vectors coincide.
            if (contacts[i].angle == next.angle)
                return true;
            ++changes;
        }
    }
    // Round a closed ring the kind changes an even number of times: outer, outer, inner, inner
    // gives 2, while outer, inner, outer, inner gives 4.
    return changes >= 4;
}

bool contactsSurround(std::span<const Vec2> points, Vec2 centre, double radius, double tolerance) {
    std::vector<Vec2> contacts;
    for (const Vec2 p : points)
        if (std::abs(distance(p, centre) - radius) <= tolerance)
            contacts.push_back(p);
    return !contacts.empty() && !SectorScan(contacts, centre).leavesHalfTurn();
}

bool strictlyInsideTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
    // Its sign cancels the orientation in the products below; a triangle with no area makes them 0
    // and so holds no point.
    const double area = cross(b - a, c - a);
    return cross(b - a, p - a) * area > 0.0 && cross(c - b, p - b) * area > 0.0 &&
           cross(a - c, p - c) * area > 0.0;
}
