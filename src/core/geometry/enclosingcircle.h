#pragma once

#include "core/geometry/vec2.h"

#include <optional>
#include <span>
#include <vector>

// The centre of the smallest circle holding all points: Welzl's incremental
// construction on a working set, starting from `extremes` (the farthest
// points around the least-squares centre), then a check of every point, the
// worst outside joining the set until none is. `scale` is the size of the
// feature, for tolerances.
std::optional<Vec2> minimumCircumscribedCentre(std::span<const Vec2> points,
                                               std::vector<Vec2> extremes, double scale);
