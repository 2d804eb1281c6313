#pragma once

#include "core/geometry/vec2.h"

#include <optional>
#include <span>
#include <vector>

// The annulus of least area holding all points, found exactly as a linear
// programme. With d_i^2 = |p_i|^2 - 2 p_i·c + |c|^2, the substitution
// A = R^2 - |c|^2, B = r^2 - |c|^2 makes it
//
//     minimise  A - B   (the area over pi)
//     subject to  B <= |p_i|^2 - 2 p_i·c <= A   for every point,
//
// linear in (c, A, B): its optimum is global, and exists for any points that
// do not lie on one line. Its dual has four rows, x and y of
// sum_o w_o p_o = sum_i v_i p_i, sum_o w_o = 1 and sum_i v_i = 1 (w, v >= 0),
// the shape SmallLp solves. The coordinates are taken relative to `origin`
// and divided by `scale` (a length of the order of the points' spread), so
// that the squares keep their digits far from the origin.
//
// Solved on a small working set, starting from `set`: every point is then
// checked, and the worst outside the set's annulus join it until none is.
// The zone of least area is not that of least radial width, but the two
// differ by a second-order amount in the width over the radius: this centre
// is where the minimum zone's local search starts.
struct AreaAnnulus {
    Vec2 centre;
    std::vector<Vec2> set; // the working set it was solved on, contacts included
};
std::optional<AreaAnnulus> minimumAreaAnnulus(std::span<const Vec2> points, std::vector<Vec2> set,
                                              Vec2 origin, double scale);
