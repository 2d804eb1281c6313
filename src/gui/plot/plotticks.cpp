#include "gui/plot/plotticks.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double mostTicks = 1000;

} // namespace

double niceStep(double least) {
    if (!(least > 0) || !std::isfinite(least))
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    for (const double mantissa : {1.0, 2.0, 5.0, 10.0}) {
        // A little slack, so that a least step of exactly 0.2 is not taken as 0.2000001.
        if (mantissa * power >= least * (1 - 1e-9))
            return mantissa * power;
    }
    return 10 * power;
}

AxisTicks axisTicks(double low, double high, double step) {
    AxisTicks ticks{step, {}};
    // A tick on an end of the span belongs to it, even when the division rounds.
    const double first = std::ceil(low / step - 1e-9);
    const double last = std::floor(high / step + 1e-9);
    if (!std::isfinite(first) || !std::isfinite(last) || !(last - first < mostTicks))
        return ticks;
    // Counting whole steps from zero keeps every value on the grid, where
    // adding the step again and again would drift.
    const int count = int(last - first) + 1;
    for (int i = 0; i < count; ++i)
        ticks.values << (first + i) * step;
    return ticks;
}

QString tickLabel(double value, double step) {
    const int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    // -0 would show as "-0.0".
    return QString::number(value == 0 ? 0.0 : value, 'f', decimals);
}
