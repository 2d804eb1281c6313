#pragma once

#include "core/inspection/feature.h"

#include <QLatin1StringView>

#include <optional>
#include <span>

// What each kind of feature is: its letter, its name in plan files, the points
// or inputs it needs, its methods and its values.

// The letter its names begin with: P, L, C, D, A, I, M, B.
QChar kindLetter(FeatureKind kind);
bool isProbed(FeatureKind kind);
// A point, circle, intersection, midpoint or bolt circle: it has a position.
bool isPointLike(FeatureKind kind);
// The points a probed feature needs: 1, 2, 3.
qsizetype pointsNeeded(FeatureKind kind);
bool hasMethod(FeatureKind kind, FitMethod method);
// The values the kind gives, in the order the table shows them.
std::span<const Quantity> quantitiesOf(FeatureKind kind);
bool hasQuantity(FeatureKind kind, Quantity quantity);
// Whether the datum moves or turns the value: positions, components and a
// line's angle do; sizes, form and the angle between two lines do not.
bool dependsOnDatum(FeatureKind kind, Quantity quantity);
// Whether a quantity is an angle of undirected lines, 0 up to 180 degrees,
// whose deviation is taken the short way round.
bool isLineAngle(Quantity quantity);

// The names plan files use: "line", "minimum-zone", "diameter" ...
QLatin1StringView kindName(FeatureKind kind);
QLatin1StringView methodName(FitMethod method);
QLatin1StringView quantityName(Quantity quantity);
std::optional<FeatureKind> kindNamed(QStringView name);
std::optional<FitMethod> methodNamed(QStringView name);
std::optional<Quantity> quantityNamed(QStringView name);
