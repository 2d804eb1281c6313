/*
 * Computes the probe points from ideal circles and a sloping line, adds a small repeatable error
 * to each, and rounds to whole thousandths.
 */
#include "demopart.h"

#include <cmath>
#include <numbers>

namespace {

using Points = std::vector<std::array<qint64, 2>>;

// A fixed pattern of form errors of up to 3 micrometres, so that the part
// reads the same on every run.
double formError(int i) {
    constexpr double errors[] = {0.002, -0.001, 0.003, 0.0, -0.002, 0.001, -0.003, 0.002};
    return errors[i % 8];
}

qint64 thousandths(double mm) {
    return std::llround(mm * 1000.0);
}

void addHole(Points& points, double x, double y, double diameter) {
    for (int i = 0; i < 8; ++i) {
        const double angle = (i * 45.0 + 10.0) * std::numbers::pi / 180.0;
        // The error changes the radius, not the angle: the first point of the 10.012 hole has r =
        // 5.006 + 0.002 = 5.008 and becomes (24932, 15870).
        const double r = diameter / 2.0 + formError(i);
        points.push_back(
            {thousandths(x + r * std::cos(angle)), thousandths(y + r * std::sin(angle))});
    }
}

void addEdge(Points& points) {
    const double slope = std::tan(0.25 * std::numbers::pi / 180.0);
    for (int i = 0; i < 5; ++i) {
        const double x = 5.0 + i * 17.5;
        // At x = 75 the slope gives 0.327 and formError(7) adds 0.002, so y is 329.
        points.push_back({thousandths(x), thousandths(x * slope + formError(i + 3))});
    }
}

} // namespace

Points demoPartProbePoints() {
    Points points;
    addHole(points, 20.0, 15.0, 10.012);
    addHole(points, 60.0, 15.0, 6.005);
    addEdge(points);
    return points;
}
