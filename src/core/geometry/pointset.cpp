/*
 * Gathers centroid and scatter in one pass and judges from them which points a fit must refuse.
 * The sums stay relative to the first point until result() shifts them to the centroid. The
 * refusal checks read only that finished summary.
 */
#include "core/geometry/pointset.h"

#include <algorithm>

PointSummary summarise(std::span<const Vec2> points) {
    SummaryAccumulator sums(points.front());
    for (const Vec2 p : points)
        sums.add(p);
    return sums.result();
}

void SummaryAccumulator::closeBlock() {
    m_sx += m_bx, m_sy += m_by;
    m_bx = m_by = 0.0;
    m_count += m_inBlock;
    m_inBlock = 0;
}

PointSummary SummaryAccumulator::result() {
    // Brings in the last, partly filled block, whose points would otherwise be missing from the
    // mean and the count.
    closeBlock();
    const double n = m_count;
    const double mx = m_sx / n;
    const double my = m_sy / n;
    PointSummary summary;
    summary.finite = m_finite && std::isfinite(m_origin.x) && std::isfinite(m_origin.y);
    summary.allSame = m_same;
    // Offsets 0, 2, 4 have mean 2 and squares summing to 20, so the scatter is 20 - 3 * 2 * 2 = 8.
    summary.scatter = {m_origin + Vec2{mx, my}, m_sxx - n * mx * mx, m_syy - n * my * my,
                       m_sxy - n * mx * my};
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

std::optional<Refusal> refusalOf(const PointSummary& summary) {
    if (!summary.finite)
        return Refusal::NoSolution;
    if (summary.allSame)
        return Refusal::AllPointsSame;
    const Scatter& s = summary.scatter;
    if (!std::isfinite(s.sxx + s.syy + s.sxy)) // coordinates near overflow
        return Refusal::NoSolution;
    return std::nullopt;
}

std::optional<Refusal> circleRefusalOf(const PointSummary& summary) {
    if (const std::optional<Refusal> refusal = refusalOf(summary))
        return refusal;
    // Tested last: coinciding points also have flatness 0 and would be reported as lying on one
    // line.
    if (summary.scatter.flatness() <= 1e-12)
        return Refusal::PointsOnOneLine;
    return std::nullopt;
}
