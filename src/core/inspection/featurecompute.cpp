/*
 * Turns point lines or other features' results into one feature's geometry, and that geometry into
 * checked values. For a probed feature, points are first gathered one line at a time and then
 * fitted; a construction takes the finished geometry of its inputs instead. Either way the outcome
 * is left in the shared FeatureResult, as geometry or as a refusal, in the machine's coordinates.
 * Values come last: they are read from whichever geometry is present and pass through the
 * alignment on the way. The caller carries the count of unreadable points and the distance from
 * one step to the next.
 */
#include "core/inspection/featurecompute.h"

#include "core/common/words.h"
#include "core/inspection/featurekinds.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The digits after a text's decimal mark, up to an exponent.
void countDecimals(FeatureResult& result, QByteArrayView text) {
    // A missing mark gives -1, so the maximum finds whichever is there, and the later one when
    // both are. "12.50" has its mark at 2 and counts two digits; "1.25e3" also counts two, as the
    // loop stops at the e.
    const qsizetype mark = std::max(text.indexOf('.'), text.indexOf(','));
    if (mark < 0)
        return;
    int digits = 0;
    for (qsizetype i = mark + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        ++digits;
    // Tested before decimals grows, so only the first text with decimals sets the mark. This needs
    // decimals to start at 0, not at the struct's default of 3.
    if (result.decimals == 0 && digits > 0)
        result.decimalMark = text[mark];
    result.decimals = std::max(result.decimals, digits);
}

} // namespace

std::optional<Vec2> positionOf(const FeatureResult& result) {
    if (result.circle)
        return result.circle->center;
    return result.point;
}

namespace {

// Needs at least one fitted point, which fitProbed() ensures. With a line through (0, 0) along (1,
// 0), the point (3, 0.5) lies 3 along it and has the residual 0.5, positive because it is to the
// left.
void fitLineTo(FeatureResult& result, FitMethod method) {
    const Result<LineFit> fit = fitLine(result.fitted, method);
    if (!fit.ok()) {
        result.refusal = fit.refusal();
        return;
    }
    const LineFit& line = fit.value();
    result.line = line;
    // Both ends start at the first point's own position, not at 0, since the line's point need not
    // lie between the fitted points.
    result.lineFrom = result.lineTo = dot(result.fitted.front() - line.point, line.direction);
    for (Vec2 p : result.fitted) {
        const double along = dot(p - line.point, line.direction);
        result.lineFrom = std::min(result.lineFrom, along);
        result.lineTo = std::max(result.lineTo, along);
        result.residuals.push_back(cross(line.direction, p - line.point));
    }
}

void fitCircleTo(FeatureResult& result, FitMethod method) {
    const Result<CircleFit> fit = fitCircle(result.fitted, method);
    if (!fit.ok()) {
        result.refusal = fit.refusal();
        return;
    }
    result.circle = fit.value();
    // Positive outside the circle: a point 5.01 from the centre of a circle of radius 5 gives
    // 0.01.
    for (Vec2 p : result.fitted)
        result.residuals.push_back(length(p - fit.value().center) - fit.value().radius);
}

void fitPointTo(FeatureResult& result) {
    const Result<Vec2> point = pointFeature(result.fitted);
    if (!point.ok()) {
        result.refusal = point.refusal();
        return;
    }
    result.point = point.value();
    // A point has no inner or outer side, so these residuals are plain distances and never
    // negative.
    for (Vec2 p : result.fitted)
        result.residuals.push_back(length(p - point.value()));
}

// Leaves both the components, which setValues() turns into numbers, and the dimension line to
// draw. Components run from the first input to the second, so swapping the inputs flips their
// signs. Only two lines can be refused here.
void constructDistance(FeatureResult& result, Distance& distance, const ConstructionInput& a,
                       const ConstructionInput& b) {
    const bool aLine = a.kind == FeatureKind::Line;
    const bool bLine = b.kind == FeatureKind::Line;
    if (aLine && bLine) {
        const Result<Distance> between = distanceBetweenLines(*a.result->line, *b.result->line);
        if (!between.ok()) {
            result.refusal = between.refusal();
            return;
        }
        distance = between.value();
        result.dimension =
            DimensionLine{a.result->line->point, a.result->line->point + distance.components};
    } else if (aLine || bLine) {
        const Vec2 point = *positionOf(*(aLine ? b.result : a.result));
        distance = distanceToLine(point, *(aLine ? a.result : b.result)->line);
        // The foot must be found before the sign is changed, as the components still lead from the
        // point to the line here. For the point (0, 3) and the x axis they are (0, -3) and the
        // foot is (0, 0); with the line as first input they become (0, 3).
        const Vec2 foot = point + distance.components;
        // Taken from the first feature towards the second.
        if (aLine)
            distance.components = -1.0 * distance.components;
        result.dimension = aLine ? DimensionLine{foot, point} : DimensionLine{point, foot};
    } else {
        const Vec2 from = *positionOf(*a.result);
        const Vec2 to = *positionOf(*b.result);
        distance = distanceBetween(from, to);
        result.dimension = DimensionLine{from, to};
    }
}

void constructAngle(FeatureResult& result, const LineFit& a, const LineFit& b) {
    const Result<Vec2> vertex = intersection(a, b);
    // Lines without an intersection still get their angle; the arc is then drawn about the first
    // line's point.
    result.angle = AngleMark{vertex.ok() ? vertex.value() : a.point, a.direction, b.direction};
}

void constructBoltCircle(FeatureResult& result, std::span<const ConstructionInput> inputs) {
    std::vector<CircleFit> holes;
    for (const ConstructionInput& input : inputs)
        holes.push_back(*input.result->circle);
    const Result<CircleFit> circle = boltCircle(holes);
    if (!circle.ok()) {
        result.refusal = circle.refusal();
        return;
    }
    result.circle = circle.value();
    // Each residual tells how far a hole's centre lies off the common circle; the hole's own
    // radius plays no part in it.
    for (const CircleFit& hole : holes)
        result.residuals.push_back(length(hole.center - circle.value().center) -
                                   circle.value().radius);
}

// Angles of undirected lines repeat every 180 degrees: 179.99 lies 0.01 below 0.
double nearestTurn(double value, double nominal) {
    // The remainder lies between -90 and 90, so the result is the equivalent angle closest to the
    // nominal. A value of 1 against a nominal of 179 gives remainder(-178, 180) = 2 and so 181, a
    // deviation of 2.
    return nominal + std::remainder(value - nominal, 180.0);
}

} // namespace

void addFeaturePoint(FeatureResult& result, qsizetype& unreadable, QByteArrayView line,
                     AxisPlane plane) {
    // When no position can be read, the number of fields tells why. With fields 0 and 2 as the
    // plane, a line of three words has both, so one of them is no number; a line of two words
    // lacks one and is left out.
    if (const std::optional<Vec2> point = planePoint(line, plane))
        result.fitted.push_back(*point);
    else if (splitWords(line, AxisCount, line.size()).count > std::max(plane.first, plane.second))
        ++unreadable;
    else
        ++result.leftOut;
    const Words words = splitWords(line, AxisCount, shownWordMax);
    // Runs whether or not the line gave a point; a field the line does not have is skipped.
    for (AxisId axis : {plane.first, plane.second})
        if (axis < words.count)
            countDecimals(result, words.words[axis]);
}

void clearGeometry(FeatureResult& result) {
    result.refusal.reset();
    result.cause.clear();
    result.values.clear();
    result.point.reset();
    result.line.reset();
    result.lineFrom = result.lineTo = 0.0;
    result.circle.reset();
    result.dimension.reset();
    result.angle.reset();
    // The fits append their residuals, so old ones left here would be mixed with the new. The
    // fitted points stay, since fitProbed() reads them right after this.
    result.residuals.clear();
}

void fitProbed(FeatureResult& result, FeatureKind kind, FitMethod method, qsizetype unreadable) {
    clearGeometry(result);
    // Unreadable points count towards the need. A circle with two readable points and one
    // unreadable has its three and is refused with NoSolution; with one of each it is refused with
    // TooFewPoints.
    result.pointsUsed = qsizetype(result.fitted.size()) + unreadable;
    if (result.pointsUsed < pointsNeeded(kind))
        result.refusal = Refusal::TooFewPoints;
    else if (unreadable > 0)
        result.refusal = Refusal::NoSolution;
    else if (kind == FeatureKind::Line)
        fitLineTo(result, method);
    else if (kind == FeatureKind::Circle)
        fitCircleTo(result, method);
    else
        fitPointTo(result);
}

// A kind is either a line, point-like or neither, so no input is counted twice and the sums prove
// that every input fits. The order of the inputs does not matter to these rules. Bolt circles take
// plain circles only, not other point-like kinds.
bool inputsMake(FeatureKind kind, std::span<const FeatureKind> inputs) {
    const auto lines = std::count(inputs.begin(), inputs.end(), FeatureKind::Line);
    const auto pointLikes = std::count_if(inputs.begin(), inputs.end(), isPointLike);
    const auto circles = std::count(inputs.begin(), inputs.end(), FeatureKind::Circle);
    const auto count = std::ssize(inputs);
    switch (kind) {
    case FeatureKind::Distance:
        return count == 2 && lines + pointLikes == 2;
    case FeatureKind::Angle:
    case FeatureKind::Intersection:
        return count == 2 && lines == 2;
    case FeatureKind::Midpoint:
        return count == 2 && pointLikes == 2;
    case FeatureKind::BoltCircle:
        return count >= 3 && circles == count;
    default:
        return false;
    }
}

// The inputs must already satisfy inputsMake() and have their geometry: the optionals are
// dereferenced without a test, and the list must not be empty.
void construct(FeatureResult& result, Distance& distance, FeatureKind kind,
               std::span<const ConstructionInput> inputs) {
    clearGeometry(result);
    result.pointsUsed = 0;
    // Starts from 0 so that the inputs alone decide: inputs with 2 and 4 decimals give 4. The mark
    // is that of the first input.
    result.decimals = 0;
    result.decimalMark = inputs.front().result->decimalMark;
    for (const ConstructionInput& input : inputs)
        result.decimals = std::max(result.decimals, input.result->decimals);
    switch (kind) {
    case FeatureKind::Distance:
        return constructDistance(result, distance, inputs[0], inputs[1]);
    case FeatureKind::Angle:
        return constructAngle(result, *inputs[0].result->line, *inputs[1].result->line);
    case FeatureKind::Intersection: {
        const Result<Vec2> point = intersection(*inputs[0].result->line, *inputs[1].result->line);
        if (point.ok())
            result.point = point.value();
        else
            result.refusal = point.refusal();
        return;
    }
    case FeatureKind::Midpoint:
        result.point = midpoint(*positionOf(*inputs[0].result), *positionOf(*inputs[1].result));
        return;
    case FeatureKind::BoltCircle:
        return constructBoltCircle(result, inputs);
    default:
        result.refusal = Refusal::WrongInputs;
    }
}

// The geometry itself stays in the machine's coordinates; only the numbers go through the
// alignment, so this can run again with another datum without a new fit.
void setValues(FeatureResult& result, const FeatureDefinition& definition, const Distance& distance,
               const Alignment& alignment) {
    std::vector<double> values;
    // Each branch must list its values in the order quantitiesOf() gives for the kind, because
    // they are paired by position below. With no datum moving it, a circle of radius 4 about (10,
    // 5) gives 10, 5, 8 and its form, for X, Y, Diameter and Roundness.
    if (result.circle) {
        const CircleFit circle = alignment.circle(*result.circle);
        values = {circle.center.x, circle.center.y, 2.0 * circle.radius, circle.form};
    } else if (result.point) {
        const Vec2 point = alignment.point(*result.point);
        values = {point.x, point.y};
    } else if (result.line) {
        values = {alignment.lineAngle(*result.line), result.line->form};
    } else if (result.dimension) {
        const Distance turned = alignment.distance(distance);
        values = {turned.components.x, turned.components.y, turned.distance};
    } else if (result.angle) {
        // The mark keeps only the two directions, so the lines are rebuilt around them with zeros
        // for the rest.
        const LineFit a{{}, result.angle->from, 0.0};
        const LineFit b{{}, result.angle->to, 0.0};
        values = {angleBetween(a, b)};
    }
    const std::span<const Quantity> quantities = quantitiesOf(definition.kind);
    result.values.clear();
    for (std::size_t i = 0; i < values.size() && i < quantities.size(); ++i) {
        QuantityValue value{quantities[i], values[i], std::nullopt};
        const auto tolerance = definition.tolerances.find(quantities[i]);
        if (tolerance != definition.tolerances.end()) {
            // Only the check uses the turned angle; the value stored stays as computed. A line at
            // 179.99 with nominal 0 is checked as -0.01 but still shown as 179.99.
            const double checked = isLineAngle(quantities[i])
                                       ? nearestTurn(values[i], tolerance->second.nominal)
                                       : values[i];
            value.check = checkTolerance(checked, tolerance->second);
        }
        result.values.push_back(value);
    }
}

// A value without a tolerance passes and a refused check fails. A result without values is within
// too, so this alone does not tell that anything was measured.
bool FeatureResult::within() const {
    return std::all_of(values.begin(), values.end(), [](const QuantityValue& value) {
        return !value.check || (value.check->ok() && value.check->value().within);
    });
}
