#pragma once

#include "core/measure/vec2.h"

#include <optional>
#include <span>

// The centre of the smallest circle holding all points: Welzl's incremental
// construction on a working set of the farthest points around `start`, then a
// check of every point, the worst outside joining the set until none is.
// `scale` is the size of the feature, for tolerances.
std::optional<Vec2> minimumCircumscribedCentre(std::span<const Vec2> points, Vec2 start,
                                               double scale);
