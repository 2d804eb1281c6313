#pragma once

#include "core/geometry/vec2.h"

#include <optional>
#include <span>

// The narrowest strip between two parallel lines that holds all points: one
// side runs along `edgeStart` + s `direction` (unit length), the other lies
// `width` to its left.
struct Strip {
    Vec2 edgeStart;
    Vec2 direction;
    double width = 0.0;
};

// Exact on the convex hull (rotating calipers), solved on a small working set:
// per slice along `roughDirection`, the points highest and lowest across it;
// then every point is checked against the strip and the worst outside join
// the set until none is. `centre` and `halfLength` place the slices; the
// points must not all be the same. Nothing if the set does not settle.
std::optional<Strip> minimumZoneStrip(std::span<const Vec2> points, Vec2 centre,
                                      Vec2 roughDirection, double halfLength);
