/*
 * Reads just the plane's two axes from a point line, one mask bit each; the plane's first axis
 * becomes x, whichever machine axis it is.
 */
#include "core/inspection/planepoints.h"

#include "core/record/pointvalue.h"

std::optional<Vec2> planePoint(QByteArrayView pointLine, AxisPlane plane) {
    Q_ASSERT(plane.first != plane.second);
    const PointLineValues values =
        pointLineValues(pointLine, 1u << plane.first | 1u << plane.second);
    const std::optional<double> first = values[plane.first];
    const std::optional<double> second = values[plane.second];
    if (!first || !second)
        return std::nullopt;
    return Vec2{*first, *second};
}
