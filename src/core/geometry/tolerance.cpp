/*
 * Judges a value's deviation from its nominal, after refusing unusable limits.
 */
#include "core/geometry/tolerance.h"

Result<ToleranceCheck> checkTolerance(double value, const Tolerance& tolerance) {
    // Negated because comparisons with NaN are false, so a NaN limit is refused too.
    if (!(tolerance.lower <= tolerance.upper))
        return Refusal::LimitsReversed;
    const double deviation = value - tolerance.nominal;
    const bool within =
        deviation >= tolerance.lower - limitSlack && deviation <= tolerance.upper + limitSlack;
    return ToleranceCheck{deviation, within};
}
