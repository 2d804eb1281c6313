#pragma once

#include "core/geometry/alignment.h"
#include "core/inspection/feature.h"

#include <optional>
#include <span>

// Stray points: a point taken for a probed feature that cannot belong to it,
// such as an extra Enter in a plan run, which would give every later feature
// the point meant for the one before, or a point of the next feature taken
// while this one still expects its own.
//
// The rule. A point is compared with the feature it is taken for (the
// feature being probed, or a plan's feature that names its number) as well
// as this part already shows that feature:
//   1. fitted by least squares to the feature's other points of this part,
//      once they are enough for its kind (a point 1, a line 2, a circle 3),
//      where that fit can be trusted: each of those points lies within the
//      stray distance of it, and a circle's radius within the stray
//      distance of the first part's circle. A wrong point among the first
//      ones would otherwise make the right ones after it look stray;
//   2. otherwise as the plan's first part had it (the part on which the
//      feature was first measured whole), carried to where this part lies:
//      through the part's coordinates once a datum stands in both parts;
//      before that moved by as much as this part's latest probed point or
//      circle lies from where the first part had it;
//   3. otherwise not at all: the first points of a new feature, and those of
//      a part's first feature, before the part shows where it lies.
// Its distance from the feature is taken from the point, from the line
// (extended beyond its points) or from the circle's circumference; beyond
// strayDistance the point is stray.
//
// Why 2 mm. Real probing stays well inside it: form errors and the probe's
// scatter are micrometres to hundredths; a part laid down elsewhere lies
// where the first one lay once the shift of its first point or circle is
// taken out, up to its turn over the distance from that feature (a degree
// over 100 mm is 1.7 mm), and once the datum stands not even that.
// A point of another feature lies at least the gap between the two features
// off, and features probed one after another lie more than 2 mm apart on
// nearly every part. What the rule cannot tell: two features closer than
// that (a counterbore's circles 1 mm apart in radius), and an extra point
// that repeats the last one of the same feature, which lies on the feature;
// the next feature's first point then lies off its own and is caught.
inline constexpr double strayDistance = 2.0;

// A feature's form as the rule compares points with it: one of the three.
struct FeatureForm {
    std::optional<Vec2> point;
    std::optional<LineFit> line;
    std::optional<CircleFit> circle;
};

// The form of a probed feature's result; none without geometry.
std::optional<FeatureForm> formOf(const FeatureResult& result);

// The least-squares form of a probed feature's points, when they are
// enough for its kind and make one.
std::optional<FeatureForm> fittedForm(FeatureKind kind, std::span<const Vec2> points);

// The place of a point's or a circle's form: the point or the centre.
Vec2 positionOf(const FeatureForm& form);

// Whether a form fitted to this part's `points` can judge its next point:
// none of them lies farther than the stray distance off it, and a circle's
// radius lies within the stray distance of the first part's circle, where
// there is one.
bool trustedFit(const FeatureForm& fitted, std::span<const Vec2> points,
                const FeatureForm* firstPart);

// How far `p` lies from the form.
double distanceFromForm(const FeatureForm& form, Vec2 p);

// Carries places of the first part onto the machine as this part lies.
class Placement {
  public:
    // As the first part lay.
    Placement() = default;
    // Both parts' coordinates known: through them.
    Placement(const Alignment& first, const Alignment& current);
    // This part lies shifted by `shift` from where the first lay.
    explicit Placement(Vec2 shift) : m_shift(shift) {}

    Vec2 point(Vec2 firstPartPoint) const;
    FeatureForm form(const FeatureForm& firstPartForm) const;

  private:
    Vec2 direction(Vec2 firstPartDirection) const;
    Vec2 turnBack(Vec2 partVector) const;

    std::optional<Alignment> m_first;
    std::optional<Alignment> m_current;
    Vec2 m_shift;
};

// A point found stray at its take: the feature it was taken for and how far
// it lies from it.
struct StrayPoint {
    QString feature;
    double distance = 0.0;
};
