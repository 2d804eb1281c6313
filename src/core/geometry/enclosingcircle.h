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
// The three-contact circle is a feature's size: its contacts surround the
// centre, so the points span more than half a circle around it. The circle on
// a chord is one only when the points lie well on both sides of that chord, as
// points probed all round a bore do when two of them happen to be the farthest
// apart; when they keep to one side (within noise near the chord's ends), they
// span no more than half a circle, and the smallest circle holding them is
// the one on their chord, not the circle of the arc: ArcUnderHalfCircle.
//
// Found by Welzl's incremental construction on a working set, starting from
// `extremes` (the farthest points around a centre), then a check of every
// point, the worst outside joining the set until none is farther than
// tau = 16 eps `scale` beyond the circle. Then decided: the feature's size
// when the support is three contacts with the centre strictly inside their
// triangle (each edge leaves the centre on the side of the opposite corner),
// or when, the support being a chord across the diameter, points lie on both
// sides of that chord farther from it than `chordMargin` times the radius
// (sin 10 degrees: a point on the circle counts when it lies more than 10
// degrees off the chord, seen from the centre, which noise at the ends of an
// arc of half a circle or less does not reach); otherwise it is the chord's
// circle. NoSolution when the set does not settle.
constexpr double chordMargin = 0.17364817766693035; // sin 10 degrees

Result<Vec2> minimumCircumscribedCentre(std::span<const Vec2> points, std::vector<Vec2> extremes,
                                        double scale);
