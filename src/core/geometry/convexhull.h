#pragma once

#include "core/geometry/vec2.h"

#include <span>
#include <vector>

// The convex hull's corners, counter-clockwise, without points on its edges.
// One corner when all points are the same, two when they lie on one line.
// Points well inside an octagon of extreme points are dropped before sorting,
// which keeps large sets near linear time.
std::vector<Vec2> convexHull(std::span<const Vec2> points);
