#include "core/measure/pointset.h"

#include <algorithm>

PointSummary summarise(std::span<const Vec2> points) {
    const Vec2 origin = points.front();
    // Sums of blocks, added up at the end: far less rounding than one running
    // sum over a million points, and no chain of dependent additions to wait on.
    constexpr std::size_t block = 1024;
    double sx = 0.0, sy = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
    bool finite = std::isfinite(origin.x) && std::isfinite(origin.y);
    bool same = true;
    for (std::size_t start = 0; start < points.size(); start += block) {
        double bx = 0.0, by = 0.0;
        for (const Vec2 p : points.subspan(start, std::min(block, points.size() - start))) {
            const double dx = p.x - origin.x;
            const double dy = p.y - origin.y;
            finite &= std::isfinite(dx) & std::isfinite(dy);
            same &= (dx == 0.0) & (dy == 0.0);
            bx += dx, by += dy;
            sxx += dx * dx, syy += dy * dy, sxy += dx * dy;
        }
        sx += bx, sy += by;
    }
    const double n = static_cast<double>(points.size());
    const double mx = sx / n;
    const double my = sy / n;
    PointSummary summary;
    summary.finite = finite;
    summary.allSame = same;
    summary.scatter = {origin + Vec2{mx, my}, sxx - n * mx * mx, syy - n * my * my,
                       sxy - n * mx * my};
    return summary;
}

double Scatter::flatness() const {
    const double half = 0.5 * (sxx + syy);
    const double spread = std::sqrt(0.25 * (sxx - syy) * (sxx - syy) + sxy * sxy);
    const double largest = half + spread;
    // The smallest from the product, which keeps its digits when it is tiny.
    const double smallest = std::max(0.0, sxx * syy - sxy * sxy) / largest;
    return largest > 0.0 ? smallest / largest : 0.0;
}
