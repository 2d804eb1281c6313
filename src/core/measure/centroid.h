#pragma once

#include "core/measure/vec2.h"

#include <span>

// The mean of the points, summed relative to the first one so that
// coordinates far from the origin lose no digits. Needs one point or more.
Vec2 centroid(std::span<const Vec2> points);

// True when every point equals the first.
bool allPointsSame(std::span<const Vec2> points);

// True when every coordinate is a finite number.
bool allFinite(std::span<const Vec2> points);
