#pragma once

#include "core/geometry/fitresult.h"

// A nominal value with its limits as deviations from it, as a drawing gives
// them: 10 +0.02/-0.01 is nominal 10, upper 0.02, lower -0.01.
struct Tolerance {
    double nominal = 0.0;
    double upper = 0.0;
    double lower = 0.0;

    friend bool operator==(const Tolerance&, const Tolerance&) = default;
};

struct ToleranceCheck {
    double deviation = 0.0; // the value minus the nominal
    bool within = false;
};

// How close to a limit a deviation counts as on it. Decimal values and limits
// are not exact in binary (1.1 - 1 is a little above 0.1), and the
// computed values are good to 1e-9 mm, so nothing closer can be told apart.
constexpr double limitSlack = 1e-9;

// Within when lower - limitSlack <= deviation <= upper + limitSlack: the
// limits belong to the tolerance. LimitsReversed when the lower limit lies
// above the upper one or a limit is no number.
Result<ToleranceCheck> checkTolerance(double value, const Tolerance& tolerance);
