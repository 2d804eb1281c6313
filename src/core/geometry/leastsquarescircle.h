#pragma once

#include "core/geometry/fitresult.h"
#include "core/geometry/pointset.h"
#include "core/geometry/vec2.h"

#include <span>

// A circle by its centre and radius.
struct Circle {
    Vec2 centre;
    double radius = 0.0;
};

// The least-squares circle and what one pass over the points at it tells.
struct LeastSquaresCircle {
    Circle circle;
    double radiusInner = 0.0; // the smallest distance of a point from the centre
    double radiusOuter = 0.0; // the largest
};

// The circle (a, b, r) that minimises F = sum_i (d_i - r)^2, d_i = |p_i - (a, b)|.
//
// Start: Taubin's algebraic fit on coordinates centred on the centroid and
// scaled to unit spread (on a large set, the least-squares circle of an even
// sample of 16,384 points). Then Newton's method on F: the step solves H s = -g
// with g = J^T e (J_i = (-u_i, -1), e_i = d_i - r, u_i the unit vector from the
// centre to p_i) and H = J^T J + sum_i (e_i / d_i) (I - u_i u_i^T) on the centre,
// the exact Hessian of F / 2; where H is not positive definite, Gauss-Newton's
// J^T J instead. A step that raises F beyond its rounding (8 eps sum |e_i|
// (d_i + r)) is halved, at most 40 times.
//
// Converged at an iterate x = (a, b, r), which is what is returned, when the
// step s computed there satisfies either
//   (1) max |s_k| <= 64 eps (|a| + |b| + r): x is within a few dozen units in
//       the last place of the parameters from the minimum, which Newton's
//       next step would reach; or
//   (2) max |g_k| <= 8 eps sqrt(sum_i (d_i + r)^2), the root-sum-square of the
//       roundings of the gradient's terms (each is off by up to eps (d_i + r)),
//       max |s_k| is at least half the step before (the steps have stopped
//       shrinking: rounding, not the model, sets them) and at most 1e-6 of the
//       points' root-mean-square distance from their centroid (so that what
//       rounding leaves open is far below anything measurable); or
//   (3) no step lowers F, however halved, and (2)'s bound on g holds.
// Each is decided at a point where the gradient was evaluated, never on a step
// extrapolated from the one before; (2) needs a step before.
//
// Refused, first, for what circleRefusalOf() finds in the points' summary;
// then:
//   NoSolution       not converged after 100 steps; a step that cannot lower F
//                    even halved 40 times while the gradient is above its
//                    rounding bound; a start or a step that is not a finite
//                    number; a radius that is not positive
//   LineFitsBetter   an iterate whose radius passes 1e6 times the points'
//                    root-mean-square distance from their centroid: F has kept
//                    falling while the circle grew towards a straight line
//                    (within 1e-7 of the points' length of it there), so no
//                    circle fits them better than that line does
Result<LeastSquaresCircle> leastSquaresCircle(std::span<const Vec2> points);
// The same when the summary is at hand.
Result<LeastSquaresCircle> leastSquaresCircle(std::span<const Vec2> points,
                                              const PointSummary& summary);
