/*
 * Holds the fixed facts about each kind of feature: its letter and names, the points it needs, the
 * fit methods it accepts and the quantities it yields. Names are found from an enum value by using
 * it as an index, and enum values from a name by searching the same tables, so the two directions
 * agree as long as the tables keep the order of the enums. The other rules are switches whose
 * default covers the kinds not listed.
 */
#include "core/inspection/featurekinds.h"

#include <algorithm>
#include <array>

namespace {

struct KindInfo {
    FeatureKind kind;
    char letter;
    const char* name;
};

// Indexed by the value of FeatureKind, so the entries must stand in the order of that enum; a new
// kind needs its entry at the same place in both.
constexpr std::array<KindInfo, 8> kinds{{
    {FeatureKind::Point, 'P', "point"},
    {FeatureKind::Line, 'L', "line"},
    {FeatureKind::Circle, 'C', "circle"},
    {FeatureKind::Distance, 'D', "distance"},
    {FeatureKind::Angle, 'A', "angle"},
    {FeatureKind::Intersection, 'I', "intersection"},
    {FeatureKind::Midpoint, 'M', "midpoint"},
    {FeatureKind::BoltCircle, 'B', "bolt-circle"},
}};

// The position of a name is the value of its FitMethod, in both directions of the lookup.
constexpr std::array<const char*, 4> methodNames{"least-squares", "minimum-zone",
                                                 "maximum-inscribed", "minimum-circumscribed"};

// In the order of Quantity: DX is the seventh enumerator, with value 6, and "dx" is at index 6.
constexpr std::array<const char*, 9> quantityNames{
    "x", "y", "diameter", "roundness", "angle", "straightness", "dx", "dy", "length"};

// The order within these lists is the order in which setValues() fills in its numbers. The arrays
// last as long as the program, so the spans handed out over them stay valid.
constexpr std::array<Quantity, 2> positionValues{Quantity::X, Quantity::Y};
constexpr std::array<Quantity, 2> lineValues{Quantity::Angle, Quantity::Straightness};
constexpr std::array<Quantity, 4> circleValues{Quantity::X, Quantity::Y, Quantity::Diameter,
                                               Quantity::Roundness};
constexpr std::array<Quantity, 3> distanceValues{Quantity::DX, Quantity::DY, Quantity::Length};
constexpr std::array<Quantity, 1> angleValues{Quantity::Angle};

const KindInfo& infoOf(FeatureKind kind) {
    return kinds[std::size_t(kind)];
}

} // namespace

QChar kindLetter(FeatureKind kind) {
    return QLatin1Char(infoOf(kind).letter);
}

bool isProbed(FeatureKind kind) {
    return kind == FeatureKind::Point || kind == FeatureKind::Line || kind == FeatureKind::Circle;
}

// Defined by exclusion, so a new kind counts as point-like unless it is named here. Circles and
// bolt circles belong to it through their centres.
bool isPointLike(FeatureKind kind) {
    return kind != FeatureKind::Line && kind != FeatureKind::Distance && kind != FeatureKind::Angle;
}

qsizetype pointsNeeded(FeatureKind kind) {
    switch (kind) {
    case FeatureKind::Line:
        return 2;
    case FeatureKind::Circle:
        return 3;
    // Constructions end up here too, though their inputs are judged by inputsMake() instead.
    default:
        return 1;
    }
}

bool hasMethod(FeatureKind kind, FitMethod method) {
    switch (kind) {
    case FeatureKind::Circle:
        return true;
    case FeatureKind::Line:
        return method == FitMethod::LeastSquares || method == FitMethod::MinimumZone;
    // Points and constructions accept only least squares, which is also the default in a
    // FeatureDefinition.
    default:
        return method == FitMethod::LeastSquares;
    }
}

std::span<const Quantity> quantitiesOf(FeatureKind kind) {
    switch (kind) {
    case FeatureKind::Line:
        return lineValues;
    case FeatureKind::Circle:
    case FeatureKind::BoltCircle:
        return circleValues;
    case FeatureKind::Distance:
        return distanceValues;
    case FeatureKind::Angle:
        return angleValues;
    // Point, Intersection and Midpoint, which give a position and nothing else.
    default:
        return positionValues;
    }
}

bool hasQuantity(FeatureKind kind, Quantity quantity) {
    const std::span<const Quantity> quantities = quantitiesOf(kind);
    return std::find(quantities.begin(), quantities.end(), quantity) != quantities.end();
}

// Moving and turning the axes changes positions and components, but not lengths, diameters or
// form. A line's angle is measured from the first axis and turns with it, while the angle between
// two lines stays the same.
bool dependsOnDatum(FeatureKind kind, Quantity quantity) {
    switch (quantity) {
    case Quantity::X:
    case Quantity::Y:
    case Quantity::DX:
    case Quantity::DY:
        return true;
    case Quantity::Angle:
        return kind == FeatureKind::Line;
    default:
        return false;
    }
}

// Looks at the quantity alone, so the angle of a construction counts as well as that of a line.
bool isLineAngle(Quantity quantity) {
    return quantity == Quantity::Angle;
}

QLatin1StringView kindName(FeatureKind kind) {
    return QLatin1StringView(infoOf(kind).name);
}

QLatin1StringView methodName(FitMethod method) {
    return QLatin1StringView(methodNames[std::size_t(method)]);
}

QLatin1StringView quantityName(Quantity quantity) {
    return QLatin1StringView(quantityNames[std::size_t(quantity)]);
}

// The comparison is exact and respects case: "circle" is found, "Circle" is not.
std::optional<FeatureKind> kindNamed(QStringView name) {
    for (const KindInfo& info : kinds)
        if (name == QLatin1StringView(info.name))
            return info.kind;
    return std::nullopt;
}

std::optional<FitMethod> methodNamed(QStringView name) {
    // The index of the matching name is cast straight to the enum, the reverse of methodName().
    for (std::size_t i = 0; i < methodNames.size(); ++i)
        if (name == QLatin1StringView(methodNames[i]))
            return FitMethod(i);
    return std::nullopt;
}

std::optional<Quantity> quantityNamed(QStringView name) {
    // As with the methods, the index found is itself the value, so "length" at index 8 gives
    // Quantity::Length.
    for (std::size_t i = 0; i < quantityNames.size(); ++i)
        if (name == QLatin1StringView(quantityNames[i]))
            return Quantity(i);
    return std::nullopt;
}
