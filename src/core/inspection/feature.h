#pragma once

#include "core/geometry/constructions.h"
#include "core/geometry/fit.h"
#include "core/geometry/fitresult.h"
#include "core/geometry/tolerance.h"
#include "core/geometry/vec2.h"
#include "core/inspection/planepoints.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

// What an inspection is made of: features probed from points of the list and
// constructions made from other features.
enum class FeatureKind { Point, Line, Circle, Distance, Angle, Intersection, Midpoint, BoltCircle };

// The values a result gives, in the order the table shows them:
//   Point, Intersection, Midpoint  X, Y
//   Line                           Angle (to the first axis, 0 up to 180), Straightness
//   Circle, BoltCircle             X, Y, Diameter, Roundness
//   Distance                       DX, DY, Length
//   Angle                          Angle
// Lengths in millimetres, angles in degrees.
enum class Quantity { X, Y, Diameter, Roundness, Angle, Straightness, DX, DY, Length };

// What the operator defined. Plans and the journal keep exactly this.
struct FeatureDefinition {
    FeatureKind kind = FeatureKind::Point;
    // Unique in the inspection: a letter for the kind and a number
    // (P1, L1, C1, D1, A1, I1, M1, B1).
    QString name;
    FitMethod method = FitMethod::LeastSquares;
    // Point, Line, Circle: the 0-based indexes of their points in the list,
    // in the order they were taken or chosen.
    std::vector<qsizetype> points;
    // Constructions: the names of the features they are made of, in order.
    QStringList inputs;
    std::map<Quantity, Tolerance> tolerances;

    friend bool operator==(const FeatureDefinition&, const FeatureDefinition&) = default;
};

// The part's coordinates: a line feature's direction as the first axis and a
// point-like feature (point, circle, intersection, midpoint, bolt circle) as
// the origin.
struct Datum {
    QString line;
    QString origin;

    friend bool operator==(const Datum&, const Datum&) = default;
};

// Everything a plan file holds.
struct Plan {
    AxisPlane plane;
    std::vector<FeatureDefinition> features;
    std::optional<Datum> datum;

    friend bool operator==(const Plan&, const Plan&) = default;
};

enum class FeatureState {
    Open,     // being probed; values once it has enough points
    Measured, // values computed
    Waiting,  // refers to points the list does not have yet, or to a feature that waits
    Refused,  // cannot be computed; `refusal` says why
};

struct QuantityValue {
    Quantity quantity = Quantity::X;
    // In the part's coordinates while a datum is in force.
    double value = 0.0;
    // Only when a tolerance is set for the quantity.
    std::optional<Result<ToleranceCheck>> check;
};

// A distance drawn as a dimension line.
struct DimensionLine {
    Vec2 from;
    Vec2 to;
};

// An angle drawn as an arc about `vertex` from the first direction to the second.
struct AngleMark {
    Vec2 vertex;
    Vec2 from; // unit directions
    Vec2 to;
};

// A feature's result. Values are in the part's coordinates; the geometry for
// drawing is in the machine's coordinates of the plane, as the plot shows the points.
struct FeatureResult {
    FeatureState state = FeatureState::Waiting;
    std::optional<Refusal> refusal; // with FeatureState::Refused
    // Waiting or Refused for another feature's sake (an input, or the
    // datum's line or origin): that feature's name.
    QString cause;
    // Empty unless Measured, or Open with enough points; while the datum
    // waits or is refused, the values it does not move or turn.
    std::vector<QuantityValue> values;
    int decimals = 3;       // of the point texts the values come from
    char decimalMark = '.'; // of those texts
    qsizetype pointsUsed = 0;
    qsizetype leftOut = 0; // lines of a probed feature without a field of the plane

    // Geometry, whichever the kind gives.
    std::optional<Vec2> point;
    std::optional<LineFit> line;
    double lineFrom = 0.0; // the extent of the line's points along it, from line.point
    double lineTo = 0.0;
    std::optional<CircleFit> circle;
    std::optional<DimensionLine> dimension;
    std::optional<AngleMark> angle;
    // A probed feature's points, and each one's signed distance from the fitted form
    // (outwards from a circle, to the left of a line's direction).
    std::vector<Vec2> fitted;
    std::vector<double> residuals;

    // False when any set tolerance is exceeded or cannot be checked.
    bool within() const;
};
