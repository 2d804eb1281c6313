#pragma once

#include "core/common/language.h"

#include <QList>
#include <QString>

// The horizontal axis of a plot of one axis: the point number (1 for the
// first point), so that the X values show as a profile in the order taken.
constexpr int PointNumberAxis = -1;

// The two axes a plot shows: X, Y, Z, W by index, or the point number.
struct AxisPair {
    int horizontal = 0;
    int vertical = 1;

    bool operator==(const AxisPair&) const = default;
    // Two lengths share one scale; a point number and a length do not.
    bool equalScale() const { return horizontal != PointNumberAxis; }
};

// The pairs offered with `axisCount` axes in use, the default first: X
// against the point number for one axis, else every two axes in use in axis
// order (X-Y, X-Z, ..., Z-W).
QList<AxisPair> offeredPairs(int axisCount);

// `wanted` when it is offered with `axisCount` axes, else the default.
AxisPair validPair(AxisPair wanted, int axisCount);

// The name of an axis: its letter, or the point number's short name.
QString axisName(int axis, Language language);

// The name of a pair as the menu shows it.
QString pairName(AxisPair pair, Language language);
