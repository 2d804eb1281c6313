#pragma once

#include "core/geometry/fitresult.h"
#include "core/geometry/vec2.h"

#include <span>
#include <vector>

// The minimum circumscribed circle: the smallest circle holding all points,
//
//     minimise  R(c) = max_i |p_i - c|.
//
// R is convex, so the circle is unique and global; it is optimal exactly when
// its centre lies in the convex hull of its contacts (the points at distance
// R). The smallest set of contacts that decides it (its support) is either
// two points across a diameter, when it is the circle on their chord, or
// three points whose triangle holds the centre.
//
// Only the second is a feature's size: three contacts surround the centre, the
// points then spanning more than half a circle around it. Two contacts across
// a diameter leave an empty half-turn on either side: the points span no
// more than half a circle, and the smallest circle holding them is the one on
// their chord, not the circle of the arc; this is ArcUnderHalfCircle.
//
// Found by Welzl's incremental construction on a working set, starting from
// `extremes` (the farthest points around a centre), then a check of every
// point, the worst outside joining the set until none is farther than
// tau = 16 eps `scale` beyond the circle. Then decided: the feature's size
// when the support is three contacts with the centre strictly inside their
// triangle (each edge leaves the centre on the side of the opposite corner),
// or when, the support being a chord across the diameter, other contacts
// (within tau of the circle) lie beyond tau on both sides of that chord (the
// circle of points on a whole circle, where any two opposite points decide
// it); otherwise it is the chord's circle. NoSolution when the set does not
// settle.
Result<Vec2> minimumCircumscribedCentre(std::span<const Vec2> points, std::vector<Vec2> extremes,
                                        double scale);
