/*
 * Reduces probed points or a finished result to a point, line or circle form and measures how far
 * another point lies from it. Placement carries a form recorded on the first part to where the
 * current part lies, so that form and point are compared in the same machine coordinates.
 */
#include "core/inspection/straypoint.h"

#include "core/geometry/constructions.h"
#include "core/inspection/featurekinds.h"

#include <algorithm>
#include <cmath>

std::optional<FeatureForm> formOf(const FeatureResult& result) {
    if (!result.point && !result.line && !result.circle)
        return std::nullopt;
    return FeatureForm{result.point, result.line, result.circle};
}

std::optional<FeatureForm> fittedForm(FeatureKind kind, std::span<const Vec2> points) {
    if (std::ssize(points) < pointsNeeded(kind))
        return std::nullopt;
    if (kind == FeatureKind::Line) {
        const Result<LineFit> line = fitLine(points, FitMethod::LeastSquares);
        return line.ok() ? std::optional(FeatureForm{{}, line.value(), {}}) : std::nullopt;
    }
    if (kind == FeatureKind::Circle) {
        const Result<CircleFit> circle = fitCircle(points, FitMethod::LeastSquares);
        return circle.ok() ? std::optional(FeatureForm{{}, {}, circle.value()}) : std::nullopt;
    }
    // Kinds other than line and circle all end here and are judged as a point.
    const Result<Vec2> point = pointFeature(points);
    return point.ok() ? std::optional(FeatureForm{point.value(), {}, {}}) : std::nullopt;
}

Vec2 positionOf(const FeatureForm& form) {
    if (form.circle)
        return form.circle->center;
    return form.point.value_or(form.line ? form.line->point : Vec2{});
}

bool trustedFit(const FeatureForm& fitted, std::span<const Vec2> points,
                const FeatureForm* firstPart) {
    // Three points not in a line always have a circle exactly through them, so the distance check
    // below cannot expose a wrong one; the radius can. Radii of 12.5 and 10 differ by 2.5, beyond
    // 2.0, and the fit is refused.
    if (fitted.circle && firstPart && firstPart->circle &&
        std::abs(fitted.circle->radius - firstPart->circle->radius) > strayDistance)
        return false;
    return std::all_of(points.begin(), points.end(),
                       [&](Vec2 p) { return distanceFromForm(fitted, p) <= strayDistance; });
}

double distanceFromForm(const FeatureForm& form, Vec2 p) {
    if (form.circle)
        return std::abs(length(p - form.circle->center) - form.circle->radius);
    // The cross product equals the perpendicular distance only while the direction has unit
    // length.
    if (form.line)
        return std::abs(cross(form.line->direction, p - form.line->point));
    // An empty form yields zero, so no point is stray from it.
    return form.point ? length(p - *form.point) : 0.0;
}

Placement::Placement(const Alignment& first, const Alignment& current)
    : m_first(first), m_current(current) {}

// Into the first part's coordinates, and out of this part's onto the machine.
Vec2 Placement::point(Vec2 firstPartPoint) const {
    if (!m_first)
        return firstPartPoint + m_shift;
    // Taking away where the current alignment puts the origin removes its offset, which leaves
    // only the turn to undo.
    return turnBack(m_first->point(firstPartPoint) - m_current->point({}));
}

Vec2 Placement::direction(Vec2 firstPartDirection) const {
    return m_first ? turnBack(m_first->direction(firstPartDirection)) : firstPartDirection;
}

// This part's turn undone: the inverse of a turn is its transpose, whose
// rows are where the turn takes the two axes.
Vec2 Placement::turnBack(Vec2 partVector) const {
    const Vec2 u = m_current->direction({1.0, 0.0});
    const Vec2 v = m_current->direction({0.0, 1.0});
    // For a quarter turn u is (0, 1) and v is (-1, 0), so the part vector (0, 1) comes back as (1,
    // 0).
    return {dot(u, partVector), dot(v, partVector)};
}

// A circle's radius stays as it is, since shifts and turns keep lengths.
FeatureForm Placement::form(const FeatureForm& firstPartForm) const {
    FeatureForm form = firstPartForm;
    if (form.point)
        form.point = point(*form.point);
    if (form.line) {
        form.line->point = point(form.line->point);
        form.line->direction = direction(form.line->direction);
    }
    if (form.circle)
        form.circle->center = point(form.circle->center);
    return form;
}
