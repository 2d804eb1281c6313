#pragma once

#include <QList>
#include <QString>

// The marks along an axis: round values at steps of 1, 2 or 5 times a power of ten.
struct AxisTicks {
    double step = 1;
    QList<double> values;
};

// The smallest step of 1, 2 or 5 times a power of ten that is at least `least`.
double niceStep(double least);

// The multiples of `step` from `low` to `high`; none when there would be
// more than a screen can show (a span beyond what a double resolves).
AxisTicks axisTicks(double low, double high, double step);

// A tick value with as many decimals as its step needs, with a decimal point.
QString tickLabel(double value, double step);
