#pragma once

#include "core/geometry/vec2.h"

#include <span>
#include <vector>

// One pass over the points around a centre, in equal sectors of direction:
// per sector the nearest and the farthest point and the first and the last by
// angle. These are the few points that can decide a circle enclosing or
// enclosed by all of them, and the gaps between neighbouring directions.
class SectorScan {
  public:
    // Which points of each sector to keep: the nearest, the farthest, and the
    // first and last by angle beside an empty sector (so that the set
    // surrounds the centre whenever all points do).
    enum Keep { Nearest = 1, Farthest = 2, AngularEnds = 4 };

    SectorScan(std::span<const Vec2> points, Vec2 centre);

    // Whether the points, seen from the centre, leave an empty sector of half a
    // turn or more (they lie in a closed half-plane through the centre); points
    // at the centre itself have no direction and do not count. Decided exactly:
    // pseudo-angles find the gaps that may reach half a turn, the sign of a
    // cross product decides them.
    bool leavesHalfTurn() const;

    // The points of each sector that `keep` names (a combination of Keep).
    std::vector<Vec2> extremes(int keep) const;

  private:
    struct Sector {
        double nearest = -1, farthest = -1, first = 5, last = -1; // squared distances, angles
        Vec2 nearestPoint, farthestPoint, firstPoint, lastPoint;
    };
    Vec2 m_centre;
    std::vector<Sector> m_sectors;
};

// Per sector around `centre`, the point farthest beyond `outer` and the one
// farthest within `inner`, by more than `tolerance` (an infinite `outer` or a
// negative `inner` ignores that side).
std::vector<Vec2> violators(std::span<const Vec2> points, Vec2 centre, double outer, double inner,
                            double tolerance);

// A monotone stand-in for the angle of a direction, in [0, 4); opposite
// directions differ by exactly 2.
double pseudoAngle(Vec2 d);
