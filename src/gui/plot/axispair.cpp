/*
 * Lists the pairs of axes a plot can show for the number of axes in use, falls back to the first
 * of them, and names them.
 */
#include "gui/plot/axispair.h"

#include "core/common/axes.h"
#include "core/common/texts.h"

#include <algorithm>

QList<AxisPair> offeredPairs(int axisCount) {
    const int count = std::clamp(axisCount, 1, AxisCount);
    if (count == 1)
        return {AxisPair{PointNumberAxis, AxisX}};
    QList<AxisPair> pairs;
    for (int h = 0; h < count; ++h)
        for (int v = h + 1; v < count; ++v)
            pairs << AxisPair{h, v};
    return pairs;
}

AxisPair validPair(AxisPair wanted, int axisCount) {
    const QList<AxisPair> pairs = offeredPairs(axisCount);
    // The list is never empty, since the count is clamped to at least 1; with two axes in use a
    // wanted X-Z is not in it and becomes X-Y.
    return pairs.contains(wanted) ? wanted : pairs.first();
}

QString axisName(int axis, Language language) {
    if (axis == PointNumberAxis)
        return PlotText::numberAxis.in(language);
    return QString(QLatin1Char("XYZW"[axis]));
}

QString pairName(AxisPair pair, Language language) {
    if (pair.horizontal == PointNumberAxis)
        return PlotText::valueByNumber.in(language);
    return axisName(pair.horizontal, language) + '-' + axisName(pair.vertical, language);
}
