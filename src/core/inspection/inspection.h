#pragma once

#include "core/geometry/alignment.h"
#include "core/inspection/feature.h"
#include "core/inspection/firstpart.h"
#include "core/inspection/straypoint.h"
#include "core/record/pointlist.h"

#include <QHash>
#include <QObject>

#include <array>
#include <map>
#include <unordered_map>
#include <vector>

// The features of one part, kept up to date with the point list. Probed
// features name their points by index, so that a plan measures the next part
// as its points are taken in the same order: features whose points the list
// does not have yet wait.
class Inspection : public QObject {
    Q_OBJECT
  public:
    explicit Inspection(QObject* parent = nullptr);

    // The list the features read; it stays valid while set.
    void setPoints(const PointList* points);

    qsizetype count() const;
    const FeatureDefinition& definition(qsizetype index) const;
    const FeatureResult& result(qsizetype index) const;
    // -1 when no feature has the name.
    qsizetype indexOf(const QString& name) const;
    // The names of the features a point belongs to, "L1" or "L1, C2"; empty when none.
    QString featuresOfPoint(qsizetype pointIndex) const;
    std::optional<Datum> datum() const;

    // The point a plan expects next: which of a probed feature's points it
    // is (from 1, of all of them), and where the plan's first part had it,
    // carried onto the machine as this part lies (see straypoint.h). None
    // when no feature names the next point.
    struct ExpectedPoint {
        qsizetype feature = -1;
        qsizetype number = 0;
        qsizetype of = 0;
        std::optional<Vec2> place;
    };
    std::optional<ExpectedPoint> nextPoint() const;
    // A point that was stray when it was taken (straypoint.h has the rule),
    // as long as it stays in the list.
    std::optional<StrayPoint> strayPoint(qsizetype pointIndex) const;

    // Probing. Start opens a new Point, Line or Circle; an open feature is
    // finished first, or dropped when it has no point. It gives -1 when the
    // plan holds the most features it may (PlanLimits). Finish refuses with
    // TooFewPoints while the open feature has fewer than its kind needs
    // (1, 2, 3) and it stays open. An open feature takes no point beyond the
    // points a plan may name: it is finished instead.
    std::optional<qsizetype> openFeature() const;
    qsizetype startProbing(FeatureKind kind);
    Result<qsizetype> finishProbing();
    // Probing goes on with a Point, Line or Circle whose points the list
    // holds, as it was open when the journal kept it: the next point taken
    // is its own. False, and nothing changes, for another feature or while
    // another one is open.
    bool resumeProbing(qsizetype index);

    // The list changed. New last points join the open feature and fill
    // waiting features, each checked for a stray point first; a removed
    // last point leaves its features.
    void pointAppended();
    void lastPointRemoved();
    // The whole list changed (New, Open): every result is computed again.
    void listReplaced();

    // A Point, Line or Circle of points already in the list.
    Result<qsizetype> addFromPoints(FeatureKind kind, const std::vector<qsizetype>& points);
    // A construction of features chosen in order; WrongInputs when their
    // kinds do not make it (a distance of two point-likes, a point-like and a
    // line, or two lines; an angle or an intersection of two lines; a
    // midpoint of two point-likes; a bolt circle of three or more circles).
    // Both refuse with PlanFull beyond the features, points and inputs a
    // plan may hold (PlanLimits).
    Result<qsizetype> addConstruction(FeatureKind kind, const QStringList& inputs);
    // WrongInputs unless `line` is a line and `origin` a point-like.
    Result<bool> align(const Datum& datum);
    void clearAlignment();

    // MethodNotForFeature for a method the kind does not have (lines: least
    // squares and minimum zone; circles: all four; others: least squares).
    Result<bool> setMethod(qsizetype index, FitMethod method);
    void setTolerance(qsizetype index, Quantity quantity, std::optional<Tolerance> tolerance);
    // Removes the feature, the constructions made from it and a datum made from it.
    void removeFeature(qsizetype index);

    Plan plan() const;
    // Replaces every feature; results are computed from the list at once.
    // A plan that a file holds counts as saved; one restored from the
    // journal (inFile false) is in no file and counts as modified.
    void setPlan(const Plan& plan, bool inFile = true);
    void setPlane(AxisPlane plane);
    AxisPlane plane() const;

    // A definition, tolerance, datum or plan changed since the plan was last
    // saved or opened.
    bool planModified() const;
    void setPlanSaved();

  signals:
    // One feature's definition or result changed.
    void featureChanged(qsizetype index);
    // Features came or went, or all were computed again.
    void featuresReset();
    // Anything a plan holds changed, or the feature being probed: the
    // journal keeps plan() and openFeature().
    void planChanged();
    // Points were taken or deleted, or the list replaced: nextPoint() may differ.
    void nextPointChanged();

  private:
    struct Slot {
        FeatureDefinition definition;
        FeatureResult result;
        Distance distance;        // a distance's components in the machine's coordinates
        qsizetype unreadable = 0; // probed points with no number in the plane
        qsizetype lastPoint = -1; // probed: the highest point index it names
        // Waiting and probed: its points of this part so far, for the stray check.
        std::vector<Vec2> taken;
    };
    // The part's coordinates while a datum is in force and computed; otherwise
    // the state and refusal every value waits for.
    struct Frame {
        Alignment alignment;
        FeatureState state = FeatureState::Measured;
        std::optional<Refusal> refusal;
        QString cause; // the datum's feature it waits for or is refused by
    };
    using Changes = std::vector<bool>;
    using IndexMap = std::unordered_map<qsizetype, std::vector<qsizetype>>;

    qsizetype listSize() const;
    bool hasPoints(const Slot& slot) const;
    QString nextName(FeatureKind kind);
    qsizetype addSlot(FeatureDefinition definition);
    std::vector<qsizetype> withDependants(qsizetype index) const;
    void dropSlots(const std::vector<qsizetype>& indexes);
    void closeOpen();
    void appendPoint(qsizetype point, Changes& changed);
    std::optional<StrayPoint> strayFrom(qsizetype point, Vec2 position) const;
    std::optional<FeatureForm> expectedForm(const Slot& slot) const;
    std::optional<Placement> placementOf(const FirstPart::Feature& first) const;
    void rebuildIndexes();
    void computeAll();
    void loadPoints(Slot& slot);
    void fit(qsizetype index);
    void computeConstruction(qsizetype index);
    void compute(qsizetype index);
    void updateFrame();
    void updateValues(Slot& slot);
    void settle(Changes& changed);
    void emitChanges(const Changes& changed);
    void changePlan();

    const PointList* m_points = nullptr;
    qsizetype m_knownSize = 0;
    AxisPlane m_plane;
    std::vector<Slot> m_slots;
    std::optional<Datum> m_datum;
    Frame m_frame;
    std::optional<qsizetype> m_open;
    QHash<QString, qsizetype> m_byName;
    // The probed features naming each point, by the point's index.
    IndexMap m_pointOwners;
    // Probed features waiting for their last point, by that point's index.
    IndexMap m_waiting;
    FirstPart m_firstPart;
    std::map<qsizetype, StrayPoint> m_strays;
    // The last number given to each kind's names.
    std::array<int, 8> m_lastNumber{};
    // Point numbers and inputs named in all features, as PlanLimits counts them.
    qsizetype m_namedItems = 0;
    bool m_planModified = false;
};
