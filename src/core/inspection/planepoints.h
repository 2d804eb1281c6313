#pragma once

#include "core/common/axes.h"
#include "core/geometry/vec2.h"
#include "core/record/pointlist.h"

#include <vector>

// The plane a feature lives in: two different axes, the first of them the
// plane's first axis.
struct AxisPlane {
    AxisId first = AxisX;
    AxisId second = AxisY;

    friend bool operator==(const AxisPlane&, const AxisPlane&) = default;
};

// The points of a list in a plane, in list order, and how many points were
// left out because a field of the plane's axes is no number.
struct PlanePoints {
    std::vector<Vec2> points;
    qsizetype leftOut = 0;
};

// Reads each point line as the list and the plot read it.
PlanePoints planePoints(const PointList& list, AxisPlane plane);
