#pragma once

#include <QByteArray>

#include <array>

// Axes in their fixed order; the number of axes in use counts from X.
enum AxisId { AxisX = 0, AxisY = 1, AxisZ = 2, AxisW = 3 };
constexpr int AxisCount = 4;

// One text per axis, such as a position as the controller sent it.
using AxisTexts = std::array<QByteArray, AxisCount>;
