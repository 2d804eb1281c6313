#pragma once

#include "core/geometry/vec2.h"

#include <span>

// The optimality conditions the circle fits are certified by, decided on
// their contacts: the points within `tolerance` of a circle about `centre`.

// Whether the outer contacts (within `tolerance` of `outer`) and the inner
// ones (within `tolerance` of `inner`) alternate at least twice going round
// the centre, or share a point: then the convex hulls of their unit vectors
// intersect, which is the minimum zone's condition.
bool zoneContactsAlternate(std::span<const Vec2> points, Vec2 centre, double outer, double inner,
                           double tolerance);

// Whether the points within `tolerance` of `radius` leave, seen from the
// centre, no empty sector of half a turn or more: their unit vectors then
// hold 0 inside their convex hull.
bool contactsSurround(std::span<const Vec2> points, Vec2 centre, double radius, double tolerance);

// Whether `p` lies strictly inside the triangle abc (of either orientation).
bool strictlyInsideTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p);
