#pragma once

#include "core/geometry/fitresult.h"
#include "core/geometry/vec2.h"

#include <span>
#include <vector>

// The minimum-zone circle: the centre c minimising the radial width
//
//     W(c) = max_i d_i(c) - min_i d_i(c),   d_i(c) = |p_i - c|.
//
// W is not convex; its local minima are where no direction lowers it to
// first order. With u_i = (p_i - c) / d_i, the outer contacts O (d_i = max)
// and the inner contacts I (d_i = min), c is such a point exactly when
// non-negative multipliers balance them:
//
//     sum_O w_o u_o = sum_I v_i u_i,   sum_O w_o = sum_I v_i = 1/2,   w, v >= 0,
//
// that is, when the convex hulls of the unit vectors {u_o} and {u_i}
// intersect. For unit vectors this holds exactly when, going round the
// centre, outer and inner contacts alternate at least twice (o, i, o, i: four
// alternating contacts), or when one point is a contact of both circles (no
// width). With two outer and two inner contacts alternating and positive
// multipliers the minimum is strict.
//
// Found by sequential linear programming on a small working set from `start`
// (the centre of the least-area annulus, whose set `set` holds): linearised
// about the current centre, d_i - u_i·delta, the problem is a linear
// programme in four unknowns (delta, the mean radius and the half-width), its
// step kept within a trust region; then every point is checked and the worst
// outside join the set until none is. The result is then certified: the
// contacts, the points within 64 eps (|c_x| + |c_y| + R) of either circle, must
// alternate as above. `scale` is the feature's size, for tolerances.
// NoSolution when the iteration does not settle or the result is not
// certified.
Result<Vec2> minimumZoneCentre(std::span<const Vec2> points, std::vector<Vec2> set, Vec2 start,
                               double scale);

// The maximum inscribed circle: the largest empty circle (no point inside)
// whose centre lies in the points' convex hull H,
//
//     maximise  r(c) = min_i d_i(c)   over c in H.
//
// Where its centre lies inside H it is a local maximum of r, which is so
// exactly when the nearest points (the contacts) surround the centre: their
// unit vectors u_i hold 0 in their convex hull (sum w_i u_i = 0, w >= 0,
// sum w_i = 1), that is, seen from the centre they leave no empty sector of
// half a turn or more. Such a circle is held by the points on all sides and
// is the feature's size. Where the largest circle in H has its centre on H's
// edge, the points do not surround it: the circle would grow through the
// open side, and there is no inscribed circle of the feature.
//
// Found by sequential linear programming from `start` (a point inside H) on a
// small working set `set` (points around the start that surround it),
// maximising r with the centre kept within the working set's hull, edge by
// edge; every point is then checked: points inside the circle join the set,
// and so does the farthest point beyond any hull edge the centre lies on. When
// none is left to join, the centre lies on an edge of H (OpenArc), or inside,
// where it is certified: every point at least r - tau from it, and the
// contacts, the points within tau = 64 eps (|c_x| + |c_y| + r) of r, seen from the
// centre leave no empty sector of half a turn or more. NoSolution when the
// iteration does not settle or the result is not certified.
Result<Vec2> maximumInscribedCentre(std::span<const Vec2> points, std::vector<Vec2> set, Vec2 start,
                                    double scale);
