#include "core/measure/pointset.h"

#include <algorithm>

PointSummary summarise(std::span<const Vec2> points) {
    PointSummary summary;
    const Vec2 origin = points.front();
    double sx = 0.0;
    double sy = 0.0;
    bool finite = true;
    bool same = true;
    for (const Vec2 p : points) {
        const double dx = p.x - origin.x;
        const double dy = p.y - origin.y;
        finite = finite && std::isfinite(dx) && std::isfinite(dy);
        same = same && dx == 0.0 && dy == 0.0;
        sx += dx;
        sy += dy;
    }
    const double n = static_cast<double>(points.size());
    summary.finite = finite && std::isfinite(origin.x) && std::isfinite(origin.y);
    summary.allSame = same;
    summary.roughMean = origin + Vec2{sx / n, sy / n};
    return summary;
}

Scatter scatter(std::span<const Vec2> points, Vec2 roughMean) {
    double sx = 0.0, sy = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (const Vec2 p : points) {
        const double dx = p.x - roughMean.x;
        const double dy = p.y - roughMean.y;
        sx += dx, sy += dy;
        sxx += dx * dx, syy += dy * dy, sxy += dx * dy;
    }
    const double n = static_cast<double>(points.size());
    const double mx = sx / n;
    const double my = sy / n;
    Scatter s;
    s.centroid = roughMean + Vec2{mx, my};
    s.sxx = sxx - n * mx * mx;
    s.syy = syy - n * my * my;
    s.sxy = sxy - n * mx * my;
    return s;
}

double Scatter::flatness() const {
    const double half = 0.5 * (sxx + syy);
    const double spread = std::sqrt(0.25 * (sxx - syy) * (sxx - syy) + sxy * sxy);
    const double largest = half + spread;
    // The smallest from the product, which keeps its digits when it is tiny.
    const double smallest = std::max(0.0, sxx * syy - sxy * sxy) / largest;
    return largest > 0.0 ? smallest / largest : 0.0;
}
