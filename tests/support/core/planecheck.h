#pragma once

#include "core/geometry/vec2.h"

#include <QByteArray>

#include <cmath>
#include <numbers>

// What the construction and alignment tests share: their bounds, points
// given by radius and angle, and a comparison that prints both sides.
constexpr double positionBound = 1e-9;
constexpr double angleBoundDegrees = 1e-8;
constexpr double degree = std::numbers::pi / 180.0;

inline Vec2 polar(double radius, double degrees) {
    return {radius * std::cos(degrees * degree), radius * std::sin(degrees * degree)};
}

inline bool near(Vec2 a, Vec2 b, double bound = positionBound) {
    return std::abs(a.x - b.x) <= bound && std::abs(a.y - b.y) <= bound;
}

inline QByteArray shown(Vec2 a, Vec2 b) {
    return QByteArray::number(a.x, 'g', 17) + ", " + QByteArray::number(a.y, 'g', 17) + " vs " +
           QByteArray::number(b.x, 'g', 17) + ", " + QByteArray::number(b.y, 'g', 17);
}
