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
// LineFitsBetter when the centre runs beyond 1e6 `scale` with the zone still
// narrowing, or settles uncertified on a zone no narrower than the points'
// minimum-zone strip (two parallel lines hold them at least as closely: the
// zone narrows towards that strip as its circles grow without bound).
// NoSolution when the iteration does not settle, or settles uncertified on a
// zone narrower than that strip.
Result<Vec2> minimumZoneCentre(std::span<const Vec2> points, std::vector<Vec2> set, Vec2 start,
                               double scale);

// The maximum inscribed circle of a feature: among the empty circles (no
// point inside) that hold the feature's centre `feature` (the least-squares
// centre) inside, the largest that is a local maximum of
//
//     r(c) = min_i d_i(c).
//
// r has a local maximum at c exactly when the nearest points (the contacts)
// surround c: their unit vectors u_i hold 0 in their convex hull (sum w_i u_i
// = 0, w >= 0, sum w_i = 1), that is, seen from c they leave no empty sector
// of half a turn or more. Such a circle is held by the points on all sides;
// its centre lies in their convex hull H, and generically it is the circle
// through three points around it. Where no such circle holds the feature's
// centre, the points do not hold a circle around it (an arc too open, or one
// whose noise leaves its centre no side that holds): OpenArc. Empty circles
// held between the points far from the centre, as noise leaves them along a
// short arc, are not the feature's.
//
// Found on a small working set `set` (points around `around` that surround
// it): an ascent of r by sequential linear programming from the feature's
// centre (from `around` while the centre lies outside the set's hull), kept
// within the set's hull edge by edge (up to 32 points, the set holds them
// all); then, among all points of the set when there are up to 32 points
// (else the ten nearest where the ascent ended, nearest the feature's
// centre unless the ascent ended at a held circle, and nearest each larger
// circle so found), every three that surround
// the centre of their circle, whose circle is empty and holds the feature's
// centre; the largest of these and of the ascent's end, if held, is the
// candidate. For up to 32 points the result is thus the largest such circle
// there is; for more, the largest near the feature's centre. Every point is then
// checked: those inside the candidate's circle join the set, and when there is no candidate, so
// does the farthest point beyond any hull edge the ascent ended on; until none joins. The result is
// certified: no point nearer than r - tau, and the contacts, the points within tau = 64 eps (|c_x|
// + |c_y| + r) of r, leave no empty half-turn. NoSolution when the iteration does not settle or the
// result is not certified.
Result<Vec2> maximumInscribedCentre(std::span<const Vec2> points, std::vector<Vec2> set,
                                    Vec2 around, Vec2 feature, double scale);
