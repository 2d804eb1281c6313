#pragma once

#include "core/geometry/fitresult.h"
#include "core/geometry/vec2.h"

#include <cmath>
#include <optional>
#include <span>

// The centroid and the sums of squared and crossed deviations from it.
struct Scatter {
    Vec2 centroid;
    double sxx = 0.0;
    double syy = 0.0;
    double sxy = 0.0;

    // The direction of largest spread, as an angle in radians.
    double principalAngle() const { return 0.5 * std::atan2(2.0 * sxy, sxx - syy); }
    // The ratio of the smallest to the largest spread (variance) about the centroid.
    double flatness() const;
};

// What one pass over the points tells: whether all are finite numbers, whether
// all are the same point, and their scatter. The sums run relative to the
// first point, so coordinates far from the origin lose no digits.
struct PointSummary {
    bool finite = true;
    bool allSame = true;
    Scatter scatter;
};

PointSummary summarise(std::span<const Vec2> points);

// What lines and circles alike refuse of their points: a coordinate that is
// no finite number, all points the same, coordinates near overflow.
std::optional<Refusal> refusalOf(const PointSummary& summary);

// The same for a circle, and PointsOnOneLine when the root-mean-square
// distance of the points from their least-squares line is at most 1e-6 of
// their root-mean-square spread along it (a flatness of at most 1e-12): a
// circle through them would have a radius beyond some 1e5 times their length
// and no meaning.
std::optional<Refusal> circleRefusalOf(const PointSummary& summary);

// The same, point by point, for a pass that gathers other sums as well. Sums
// of blocks are added up at the end: far less rounding than one running sum
// over a million points.
class SummaryAccumulator {
  public:
    explicit SummaryAccumulator(Vec2 origin) : m_origin(origin) {}

    void add(Vec2 p) {
        const double dx = p.x - m_origin.x;
        const double dy = p.y - m_origin.y;
        m_finite &= int(std::isfinite(dx)) & int(std::isfinite(dy));
        m_same &= (dx == 0.0) & (dy == 0.0);
        m_bx += dx, m_by += dy;
        m_sxx += dx * dx, m_syy += dy * dy, m_sxy += dx * dy;
        if (++m_inBlock == 1024)
            closeBlock();
    }
    PointSummary result();

  private:
    void closeBlock();

    Vec2 m_origin;
    bool m_finite = true;
    bool m_same = true;
    double m_bx = 0.0, m_by = 0.0, m_sx = 0.0, m_sy = 0.0;
    double m_sxx = 0.0, m_syy = 0.0, m_sxy = 0.0;
    int m_inBlock = 0;
    double m_count = 0.0;
};

// The distance of two points of a feature. Coordinates are in millimetres, far
// from overflow, so the plain square root serves and is much faster than hypot.
inline double distance(Vec2 a, Vec2 b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}
