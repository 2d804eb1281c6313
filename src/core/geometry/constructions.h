#pragma once

#include "core/geometry/fit.h"
#include "core/geometry/fitresult.h"
#include "core/geometry/vec2.h"

#include <span>

// Features built from other features: distances, angles, intersections.

// A distance and its components along the plane's two axes, taken from the
// first feature towards the second.
struct Distance {
    double distance = 0.0;
    Vec2 components;
};

// Two lines count as parallel for a distance between them when their
// directions differ by this angle or less.
constexpr double parallelToleranceDegrees = 1.0;

// Two lines closer to parallel than this (in radians) have no intersection
// worth giving: a step of the lines' own uncertainty moves it without bound.
constexpr double intersectionMinimumAngle = 1e-9;

// One point, or the mean of several.
Result<Vec2> pointFeature(std::span<const Vec2> points);

Distance distanceBetween(Vec2 a, Vec2 b);
Distance distanceBetween(const CircleFit& a, const CircleFit& b);

// The perpendicular from the point to the line; the components lead from the
// point to its foot on the line.
Distance distanceToLine(Vec2 point, const LineFit& line);

// The distance between two lines parallel within parallelToleranceDegrees,
// perpendicular to their mean direction, from the point of `a` to the point of
// `b`; NotParallel for lines further apart in direction.
Result<Distance> distanceBetweenLines(const LineFit& a, const LineFit& b);

// The angle from line `a` to line `b` counterclockwise in degrees, 0 up to but
// not including 180: lines are taken without the sense of their direction.
double angleBetween(const LineFit& a, const LineFit& b);

// ParallelLines for lines closer to parallel than intersectionMinimumAngle.
Result<Vec2> intersection(const LineFit& a, const LineFit& b);

Vec2 midpoint(Vec2 a, Vec2 b);

// The least-squares circle through the centres of three or more circles.
Result<CircleFit> boltCircle(std::span<const CircleFit> holes);
