#include "core/inspection/planepoints.h"

#include "core/record/pointvalue.h"

PlanePoints planePoints(const PointList& list, AxisPlane plane) {
    Q_ASSERT(plane.first != plane.second);
    PlanePoints result;
    result.points.reserve(std::size_t(list.size()));
    for (QByteArrayView line : list) {
        const PointLineValues values = pointLineValues(line);
        const std::optional<double> first = values[plane.first];
        const std::optional<double> second = values[plane.second];
        if (first && second)
            result.points.push_back({*first, *second});
        else
            ++result.leftOut;
    }
    return result;
}
