#pragma once

#include "core/measure/vec2.h"

#include <optional>
#include <span>
#include <vector>

// The centres of the minimum-zone circle (two concentric circles of least
// radial separation holding all points) and of the maximum inscribed circle
// (the largest circle with no point inside), each found near `start` (the
// least-squares centre). Both are solved on a small working set, starting
// from `extremes` (points around `start` that surround it): linearised about the current centre,
// the problem is a linear programme in three or four unknowns, repeated until the centre settles;
// then every point is checked and the worst outside the result join the set.
// `scale` is the size of the feature (its radius), for tolerances. Nothing
// when the iteration does not settle.
std::optional<Vec2> minimumZoneCentre(std::span<const Vec2> points, std::vector<Vec2> extremes,
                                      Vec2 start, double scale);
std::optional<Vec2> maximumInscribedCentre(std::span<const Vec2> points, std::vector<Vec2> extremes,
                                           Vec2 start, double scale);
