#pragma once

#include "core/measure/vec2.h"

#include <span>
#include <vector>

// The extreme points of a large set around a centre, by sector: the few that
// can decide an enclosing or enclosed circle, found in one pass.
class WorkingSet {
  public:
    enum Reach { Nearest = 1, Farthest = 2, Both = 3 };

    // Per sector the nearest and/or farthest point from `centre`, and the
    // sector's first and last point by angle, so that the set surrounds the
    // centre whenever all points do.
    static std::vector<Vec2> initial(std::span<const Vec2> points, Vec2 centre, Reach reach);

    // Per sector the point farthest beyond `outer` and the one farthest within
    // `inner` (pass -1 / +infinity to ignore either), by more than `tolerance`.
    static std::vector<Vec2> violators(std::span<const Vec2> points, Vec2 centre, double outer,
                                       double inner, double tolerance);
};
