#pragma once

#include "core/geometry/fitresult.h"
#include "core/geometry/vec2.h"

#include <span>
#include <vector>

// The centres of the minimum-zone circle (two concentric circles of least
// radial separation holding all points) and of the maximum inscribed circle
// (the largest circle with no point inside), each found near `start` (the
// least-squares centre). Both are solved on a small working set, starting
// from `extremes` (points around `start`; for the inscribed circle they
// must surround it): linearised about
// the current centre, the problem is a linear programme in three or four
// unknowns, repeated until the centre settles; then every point is checked
// and the worst outside the result join the set. `scale` is the size of the
// feature (its radius), for tolerances. NoSolution when the iteration does
// not settle; OpenArc when the inscribed circle grows beyond `limit` (the
// farthest point from `start`): such a circle is not held by the points on
// all sides, as it would lie within their convex hull.
Result<Vec2> minimumZoneCentre(std::span<const Vec2> points, std::vector<Vec2> extremes, Vec2 start,
                               double scale);
Result<Vec2> maximumInscribedCentre(std::span<const Vec2> points, std::vector<Vec2> extremes,
                                    Vec2 start, double scale, double limit);
