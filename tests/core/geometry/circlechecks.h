#pragma once

#include "core/geometry/vec2.h"

#include <span>
#include <string>

// Checks of circle fits on their own terms, computed apart from the fits in
// long double: the conditions a result must meet, and exhaustive searches that
// decide on small sets whether a circle exists. Each returns an empty string
// when the condition holds, else what fails.

// The least-squares circle: the Newton step of sum (d_i - r)^2 from it is
// within `bound` (mm) in every parameter, or its gradient is as near zero as
// double arithmetic can tell (within 8 eps sqrt(sum (d_i + r)^2), the
// root-sum-square of its terms' rounding), where the minimum is too flat for
// the doubles to place it closer.
std::string leastSquaresStationary(std::span<const Vec2> points, Vec2 centre, double radius,
                                   double bound);

// Whether Levenberg-Marquardt on sum (d_i - r)^2 from `centre` and `radius`
// (the circle the points were made from) finds no minimum before the radius
// passes `radiusLimit`: the least-squares circle does not exist there.
bool leastSquaresRunsAway(std::span<const Vec2> points, Vec2 centre, double radius,
                          double radiusLimit);

// Exhaustive, for small sets: the width of the narrowest strip between two
// parallel lines holding the points (one line through two of them).
double narrowestStrip(std::span<const Vec2> points);

// The minimum zone about `centre`: the contacts within `tolerance` of the
// outer and the inner circle alternate at least twice around the centre.
std::string zoneCertified(std::span<const Vec2> points, Vec2 centre, double tolerance);

// The maximum inscribed circle about `centre`: no point nearer than the
// radius less `tolerance`, and the contacts within `tolerance` of it leave no
// empty half-turn seen from the centre.
std::string inscribedCertified(std::span<const Vec2> points, Vec2 centre, double radius,
                               double tolerance);

// The minimum circumscribed circle: no point beyond the radius and
// `tolerance`, and its contacts leave no empty sector wider than a half-turn
// (the centre lies in their hull; two contacts across a diameter leave
// exactly a half-turn on either side).
std::string circumscribedCertified(std::span<const Vec2> points, Vec2 centre, double radius,
                                   double tolerance);

// Whether the points make an arc of half a circle or less: the circle on the
// chord of the two points farthest apart holds all points within `tolerance`,
// and on one side of that chord no point lies farther from it than
// `sideMargin` times that circle's radius.
bool arcOnChord(std::span<const Vec2> points, double sideMargin, double tolerance);

// Exhaustive, for small sets: the narrowest radial width over every centre
// where the bisector of two points meets the bisector of two others.
double narrowestZone(std::span<const Vec2> points);

// Exhaustive, for small sets: the radius of the largest empty circle (no point
// nearer its centre than `tolerance` within it) through three points that
// surround its centre (the local maxima of the nearest distance) and holding
// `feature` inside; 0 when there is none.
double largestHeldEmptyCircle(std::span<const Vec2> points, Vec2 feature, double tolerance);
