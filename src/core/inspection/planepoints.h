#pragma once

#include "core/common/axes.h"
#include "core/geometry/vec2.h"

#include <QByteArrayView>

#include <optional>

// The plane a feature lives in: two different axes, the first of them the
// plane's first axis.
struct AxisPlane {
    AxisId first = AxisX;
    AxisId second = AxisY;

    friend bool operator==(const AxisPlane&, const AxisPlane&) = default;
};

// Where a point line lies in the plane, as the plot reads it too; nothing
// when the line has no value on one of the two axes: a field that is no
// number, or one the line lacks (a blank line lacks all). Such a point is
// left out of a fit, however the list shows it.
std::optional<Vec2> planePoint(QByteArrayView pointLine, AxisPlane plane);
