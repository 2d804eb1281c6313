#pragma once

#include "core/geometry/alignment.h"
#include "core/inspection/feature.h"

#include <QByteArrayView>

#include <span>

// The steps of computing one feature's result; the inspection decides when.

// Adds one point line of a probed feature to `result`: its position to
// `fitted`; one to `unreadable` when a field of the plane is no number; one
// to `result.leftOut` when the line lacks a field of the plane (a blank line
// of a file, a line of fewer fields), which is then no point of the feature.
// The result's decimals grow to the most of its texts; the mark is that of
// the first text with decimals.
void addFeaturePoint(FeatureResult& result, qsizetype& unreadable, QByteArrayView line,
                     AxisPlane plane);

// The position of a point-like result with geometry: its point or centre.
std::optional<Vec2> positionOf(const FeatureResult& result);

// Empties the geometry and values, keeping the points and their decimals.
void clearGeometry(FeatureResult& result);

// Fits a probed feature to `result.fitted`: its geometry, residuals and the
// extent of a line, or a refusal (NoSolution while `unreadable` points are
// among them, TooFewPoints below the kind's need). Sets no state.
void fitProbed(FeatureResult& result, FeatureKind kind, FitMethod method, qsizetype unreadable);

// Whether features of these kinds, in this order, make the construction.
bool inputsMake(FeatureKind kind, std::span<const FeatureKind> inputs);

struct ConstructionInput {
    FeatureKind kind;
    const FeatureResult* result;
};

// A construction's geometry from its inputs, which all have theirs, and for a
// distance its machine components in `distance`; or a refusal.
void construct(FeatureResult& result, Distance& distance, FeatureKind kind,
               std::span<const ConstructionInput> inputs);

// The values of a result with geometry, in the part's coordinates, each
// checked against its tolerance.
void setValues(FeatureResult& result, const FeatureDefinition& definition, const Distance& distance,
               const Alignment& alignment);
