#pragma once

#include "core/measure/vec2.h"

#include <span>

// How the points lie around a centre, seen from it: whether they leave an
// empty sector of half a turn or more. Points at the centre itself have no
// direction and are not counted. Decided in linear time: pseudo-angles in
// buckets give the gaps between neighbouring directions, and the sign of a
// cross product decides each gap near half a turn.
struct AngularGap {
    bool atLeastHalfTurn = false; // all points in a closed half-plane through the centre
    bool overHalfTurn = false;    // all points in an open half-plane through the centre
};

AngularGap largestAngularGap(std::span<const Vec2> points, Vec2 centre);

// A monotone stand-in for the angle of a direction, in [0, 4); opposite
// directions differ by exactly 2.
double pseudoAngle(Vec2 d);
