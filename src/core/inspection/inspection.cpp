/*
 * Keeps a plan's features and their results in step with a list of points. A slot holds a
 * feature's definition and result, while m_byName, m_pointOwners and m_waiting are indexes into
 * the slots that are rebuilt when slots come or go. When a point or method changes, fit or
 * computeConstruction makes the geometry, settle carries the change to constructions and to the
 * datum's frame, and updateValues turns geometry into values. This relies on constructions
 * standing after their inputs, and on m_knownSize, the number of points taken in so far, which
 * decides whether a feature is computed or waits.
 */
#include "core/inspection/inspection.h"

#include "core/inspection/featurecompute.h"
#include "core/inspection/featurekinds.h"
#include "core/inspection/planepoints.h"
#include "core/inspection/planlimits.h"

#include <QSet>

#include <algorithm>

namespace {

// Gives -1 for a feature without points, which hasPoints then counts as having all it needs.
// Points 4, 9 and 7 give 9, so the list must hold ten points before the feature is fitted.
qsizetype highestPoint(const FeatureDefinition& definition) {
    const auto highest = std::max_element(definition.points.begin(), definition.points.end());
    return highest == definition.points.end() ? -1 : *highest;
}

// The number of a name such as "C12" given to a kind; 0 for another name.
int nameNumber(const FeatureDefinition& definition) {
    if (!definition.name.startsWith(kindLetter(definition.kind)))
        return 0;
    bool ok = false;
    // "C12" leaves "12" and gives 12. "Cx" fails to parse and gives 0, which cannot raise the last
    // number setPlan works out.
    const int number = definition.name.mid(1).toInt(&ok);
    return ok ? number : 0;
}

// Looks at the geometry and not at the state: a feature whose position waits for the datum has the
// state Waiting while its geometry is there and can be built on.
bool hasGeometry(const FeatureResult& result) {
    return result.point || result.line || result.circle || result.dimension || result.angle;
}

} // namespace

Inspection::Inspection(QObject* parent) : QObject(parent) {}

void Inspection::setPoints(const PointList* points) {
    // The list is referred to, not owned, and may be null, which listSize counts as no points.
    m_points = points;
    computeAll();
    emit featuresReset();
}

qsizetype Inspection::count() const {
    return qsizetype(m_slots.size());
}

// The index is not checked, and the reference must not be kept across a change of the slots.
const FeatureDefinition& Inspection::definition(qsizetype index) const {
    return m_slots[std::size_t(index)].definition;
}

const FeatureResult& Inspection::result(qsizetype index) const {
    return m_slots[std::size_t(index)].result;
}

qsizetype Inspection::indexOf(const QString& name) const {
    return m_byName.value(name, -1);
}

QString Inspection::featuresOfPoint(qsizetype pointIndex) const {
    const auto owners = m_pointOwners.find(pointIndex);
    if (owners == m_pointOwners.end())
        return {};
    // Sorted in a copy, into plan order. The stored owners can be out of that order, because
    // appendPoint adds the open feature at the end.
    std::vector<qsizetype> indexes = owners->second;
    std::sort(indexes.begin(), indexes.end());
    QStringList names;
    for (qsizetype index : indexes)
        names.append(definition(index).name);
    return names.join(QStringLiteral(", "));
}

std::optional<Datum> Inspection::datum() const {
    return m_datum;
}

std::optional<Inspection::ExpectedPoint> Inspection::nextPoint() const {
    // Points count from 0, so m_knownSize is the index of the point to come. Just features that
    // already name it are found; the feature being probed takes up its points as they arrive.
    const auto owners = m_pointOwners.find(m_knownSize);
    if (owners == m_pointOwners.end())
        return std::nullopt;
    const qsizetype index = *std::min_element(owners->second.begin(), owners->second.end());
    const Slot& slot = m_slots[std::size_t(index)];
    const std::vector<qsizetype>& points = slot.definition.points;
    const qsizetype at = std::find(points.begin(), points.end(), m_knownSize) - points.begin();
    // The position within the feature is given from 1: with points 5, 6 and 7 and six points
    // known, at is 1 and the next point is 2 of 3.
    ExpectedPoint next{index, at + 1, std::ssize(points), std::nullopt};
    const FirstPart::Feature* first = m_firstPart.find(slot.definition.name);
    // Before this part shows how it lies, where the first part lay.
    if (first && at < std::ssize(first->points))
        next.place =
            placementOf(*first).value_or(Placement()).point(first->points[std::size_t(at)]);
    return next;
}

std::optional<StrayPoint> Inspection::strayPoint(qsizetype pointIndex) const {
    const auto found = m_strays.find(pointIndex);
    return found == m_strays.end() ? std::nullopt : std::optional(found->second);
}

std::optional<qsizetype> Inspection::openFeature() const {
    return m_open;
}

qsizetype Inspection::startProbing(FeatureKind kind) {
    Q_ASSERT(isProbed(kind));
    // Comes before the count is checked, since an open feature without points is dropped and
    // leaves room for the new one.
    closeOpen();
    if (count() >= PlanLimits::features)
        return -1;
    const qsizetype index = addSlot({kind, nextName(kind), FitMethod::LeastSquares, {}, {}, {}});
    // Set before the fit, so that the new feature gets the state Open and is not handed to the
    // first part's record. With no points yet hasPoints is true for it, so it does not wait.
    m_open = index;
    fit(index);
    emit featuresReset();
    changePlan();
    return index;
}

Result<qsizetype> Inspection::finishProbing() {
    if (!m_open)
        return Refusal::NoSolution;
    const qsizetype index = *m_open;
    const FeatureDefinition& open = definition(index);
    // Too few points leave the feature open, so more can be taken and finishing tried again.
    if (std::ssize(open.points) < pointsNeeded(open.kind))
        return Refusal::TooFewPoints;
    // Cleared before the fit, which gives a final state and records the result for the first part
    // only when the feature is no longer open.
    m_open.reset();
    Changes changed(m_slots.size(), false);
    fit(index);
    changed[std::size_t(index)] = true;
    settle(changed);
    emitChanges(changed);
    // The plan is not marked as modified: its points were, as they joined, and closing the feature
    // alters nothing in its definition.
    emit planChanged();
    return index;
}

bool Inspection::resumeProbing(qsizetype index) {
    // With a feature open the answer is whether it is the one asked for: with 3 open, asking for 3
    // gives true and 4 gives false. With none open a bad index gives false, as an empty optional
    // equals no index.
    if (m_open || index < 0 || index >= count())
        return m_open == index;
    const Slot& slot = m_slots[std::size_t(index)];
    // Constructions take no points, and a feature that still waits for points it names cannot take
    // others.
    if (!isProbed(slot.definition.kind) || !hasPoints(slot))
        return false;
    m_open = index;
    Changes changed(m_slots.size(), false);
    fit(index);
    changed[std::size_t(index)] = true;
    settle(changed);
    emitChanges(changed);
    emit planChanged();
    return true;
}

// Save-key points that came together arrive as one change of several points.
void Inspection::pointAppended() {
    const qsizetype size = listSize();
    // A list that has not grown was changed in some other way, so nothing computed from it is
    // kept.
    if (size <= m_knownSize)
        return listReplaced();
    // Noted now because the loop may close the feature, and the plan has changed all the same.
    const bool probing = m_open.has_value();
    Changes changed;
    while (m_knownSize < size) {
        // The plan may name no more: the point stays a loose one. A feature
        // dropped here had no point, so it goes before any change is noted.
        if (m_open && m_namedItems >= PlanLimits::namedItems) {
            closeOpen();
            emit featuresReset();
        }
        changed.resize(m_slots.size(), false);
        // The size goes up before the point is handled: with seven known, point 7 is passed while
        // m_knownSize is already 8. A feature whose highest point is 7 therefore counts as
        // complete inside appendPoint.
        appendPoint(m_knownSize++, changed);
    }
    if (std::find(changed.begin(), changed.end(), true) != changed.end()) {
        settle(changed);
        emitChanges(changed);
    }
    // A point that merely fills a waiting feature changes its result but not the plan, so the plan
    // is marked only when a feature was being probed.
    if (probing)
        changePlan();
    emit nextPointChanged();
}

// The point is checked against what it is taken for before it joins it.
void Inspection::appendPoint(qsizetype point, Changes& changed) {
    const std::optional<Vec2> position = planePoint(m_points->at(point), m_plane);
    if (position)
        if (std::optional<StrayPoint> stray = strayFrom(point, *position))
            m_strays[point] = std::move(*stray);
    if (m_open) {
        Slot& slot = m_slots[std::size_t(*m_open)];
        slot.definition.points.push_back(point);
        // Kept in step by hand, like the owners below, because no slot is added here and
        // rebuildIndexes does not run.
        ++m_namedItems;
        slot.lastPoint = point;
        // Adds this one point to those already read instead of reading the whole feature again.
        addFeaturePoint(slot.result, slot.unreadable, m_points->at(point), m_plane);
        m_pointOwners[point].push_back(*m_open);
        fit(*m_open);
        changed[std::size_t(*m_open)] = true;
    }
    // Features still short of points collect positions in taken, by which expectedForm judges the
    // points that follow. With points 7, 8 and 9, the first two go there; 9 completes the feature,
    // which is then read in full below.
    if (const auto owners = m_pointOwners.find(point); owners != m_pointOwners.end() && position)
        for (qsizetype index : owners->second)
            if (index != m_open && !hasPoints(m_slots[std::size_t(index)]))
                m_slots[std::size_t(index)].taken.push_back(*position);
    // Waiting features are filed under their highest point. The list grows in order, so when that
    // point arrives the others are there too.
    if (const auto filled = m_waiting.find(point); filled != m_waiting.end()) {
        for (qsizetype index : filled->second) {
            loadPoints(m_slots[std::size_t(index)]);
            fit(index);
            changed[std::size_t(index)] = true;
        }
        m_waiting.erase(filled);
    }
}

void Inspection::lastPointRemoved() {
    const qsizetype size = listSize();
    // Exactly one point fewer is taken as the last one removed; another size means a different
    // list.
    if (size != m_knownSize - 1)
        return listReplaced();
    // Lowered before the features are fitted, so that hasPoints is false for those that still name
    // the point. The new size is also the removed point's index: from ten points to nine, it is
    // point 9.
    m_knownSize = size;
    m_strays.erase(size);
    const auto owners = m_pointOwners.find(size);
    if (owners == m_pointOwners.end()) {
        emit nextPointChanged();
        return;
    }
    Changes changed(m_slots.size(), false);
    bool openChanged = false;
    // A copy, because the loop erases from the stored owners while it runs.
    const std::vector<qsizetype> indexes = owners->second;
    for (qsizetype index : indexes) {
        Slot& slot = m_slots[std::size_t(index)];
        if (m_open == index) {
            // The point taken last leaves the feature being probed.
            slot.definition.points.pop_back();
            --m_namedItems;
            slot.lastPoint = highestPoint(slot.definition);
            std::erase(owners->second, index);
            openChanged = true;
        } else {
            // The feature names the point: it waits for it to be taken again.
            m_waiting[size].push_back(index);
        }
        // Reads the points again without the removed one; for a feature that now waits, those
        // still there go to taken.
        loadPoints(slot);
        fit(index);
        changed[std::size_t(index)] = true;
    }
    // An empty entry must not stay: nextPoint looks up this same index and takes the smallest of
    // its owners, which an empty list does not have.
    if (owners->second.empty())
        m_pointOwners.erase(owners);
    settle(changed);
    emitChanges(changed);
    if (openChanged)
        changePlan();
    emit nextPointChanged();
}

void Inspection::listReplaced() {
    // The feature being probed belonged to the old list: it is finished, as
    // the plan's other features are, and waits for its points like them.
    const bool dropped = m_open && definition(*m_open).points.empty();
    if (dropped)
        m_planModified = true; // it is dropped: the plan loses it
    // Runs while m_knownSize and the results are still those of the old list, so the feature is
    // finished with the points it had.
    closeOpen();
    // Stands between two steps that it depends on: closeOpen has just recorded the open feature's
    // result, and computeAll will replace the frame with the new part's.
    m_firstPart.close(m_datum && m_frame.state == FeatureState::Measured
                          ? std::optional(m_frame.alignment)
                          : std::nullopt);
    m_strays.clear();
    computeAll();
    emit featuresReset();
    if (dropped)
        emit planChanged();
    emit nextPointChanged();
}

Result<qsizetype> Inspection::addFromPoints(FeatureKind kind,
                                            const std::vector<qsizetype>& points) {
    // The checks come before the slot is added, so a refusal leaves the plan as it was.
    if (!isProbed(kind))
        return Refusal::WrongInputs;
    if (std::ssize(points) < pointsNeeded(kind))
        return Refusal::TooFewPoints;
    if (count() >= PlanLimits::features ||
        m_namedItems + std::ssize(points) > PlanLimits::namedItems)
        return Refusal::PlanFull;
    QSet<qsizetype> seen;
    for (qsizetype point : points) {
        // A point may be named once and must already be in the list, so the new feature can be
        // fitted at once.
        if (point < 0 || point >= listSize() || seen.contains(point))
            return Refusal::WrongInputs;
        seen.insert(point);
    }
    const qsizetype index =
        addSlot({kind, nextName(kind), FitMethod::LeastSquares, points, {}, {}});
    loadPoints(m_slots[std::size_t(index)]);
    fit(index);
    updateValues(m_slots[std::size_t(index)]);
    emit featuresReset();
    changePlan();
    return index;
}

Result<qsizetype> Inspection::addConstruction(FeatureKind kind, const QStringList& inputs) {
    std::vector<FeatureKind> kinds;
    for (const QString& name : inputs) {
        const qsizetype input = indexOf(name);
        // An unknown name is refused, and so is one given twice, such as an intersection of L1
        // with L1.
        if (input < 0 || inputs.count(name) > 1)
            return Refusal::WrongInputs;
        kinds.push_back(definition(input).kind);
    }
    if (!inputsMake(kind, kinds))
        return Refusal::WrongInputs;
    if (count() >= PlanLimits::features || m_namedItems + inputs.size() > PlanLimits::namedItems)
        return Refusal::PlanFull;
    // Added at the end, the construction stands after its inputs, as computeConstruction demands.
    const qsizetype index =
        addSlot({kind, nextName(kind), FitMethod::LeastSquares, {}, inputs, {}});
    computeConstruction(index);
    updateValues(m_slots[std::size_t(index)]);
    emit featuresReset();
    changePlan();
    return index;
}

Result<bool> Inspection::align(const Datum& datum) {
    const qsizetype line = indexOf(datum.line);
    const qsizetype origin = indexOf(datum.origin);
    // Only the kinds are checked. A line or origin without a result yet is accepted, and
    // updateFrame then makes the frame wait or share its refusal.
    if (line < 0 || origin < 0 || definition(line).kind != FeatureKind::Line ||
        !isPointLike(definition(origin).kind))
        return Refusal::WrongInputs;
    m_datum = datum;
    // The frame comes before the values, which are worked out in its coordinates.
    updateFrame();
    for (Slot& slot : m_slots)
        updateValues(slot);
    emit featuresReset();
    changePlan();
    return true;
}

void Inspection::clearAlignment() {
    if (!m_datum)
        return;
    // updateFrame then leaves the frame at its defaults, and the values are worked out again from
    // geometry that has not changed.
    m_datum.reset();
    updateFrame();
    for (Slot& slot : m_slots)
        updateValues(slot);
    emit featuresReset();
    changePlan();
}

Result<bool> Inspection::setMethod(qsizetype index, FitMethod method) {
    FeatureDefinition& changedDefinition = m_slots[std::size_t(index)].definition;
    if (!hasMethod(changedDefinition.kind, method))
        return Refusal::MethodNotForFeature;
    // The method it already has counts as success, without signals and without marking the plan.
    if (changedDefinition.method == method)
        return true;
    changedDefinition.method = method;
    Changes changed(m_slots.size(), false);
    // The points need no new reading, since a method changes just how they are fitted.
    compute(index);
    changed[std::size_t(index)] = true;
    settle(changed);
    emitChanges(changed);
    changePlan();
    return true;
}

void Inspection::setTolerance(qsizetype index, Quantity quantity,
                              std::optional<Tolerance> tolerance) {
    Slot& slot = m_slots[std::size_t(index)];
    if (!hasQuantity(slot.definition.kind, quantity))
        return;
    std::map<Quantity, Tolerance>& tolerances = slot.definition.tolerances;
    const auto old = tolerances.find(quantity);
    // Returns when nothing would change: no tolerance before and none given, or the same one given
    // again.
    if (old == tolerances.end() ? !tolerance : tolerance == old->second)
        return;
    if (tolerance)
        tolerances[quantity] = *tolerance;
    else
        tolerances.erase(quantity);
    // A tolerance touches no geometry, so constructions and frame stay as they are and settle is
    // not needed.
    updateValues(slot);
    emit featureChanged(index);
    changePlan();
}

void Inspection::removeFeature(qsizetype index) {
    dropSlots(withDependants(index));
    emit featuresReset();
    changePlan();
}

Plan Inspection::plan() const {
    Plan plan{m_plane, {}, m_datum};
    for (const Slot& slot : m_slots)
        plan.features.push_back(slot.definition);
    return plan;
}

void Inspection::setPlan(const Plan& plan, bool inFile) {
    m_slots.clear();
    m_open.reset();
    m_firstPart.clear();
    m_strays.clear();
    // The numbering starts over from the names in the new plan: with C2 and C7 in it, the next
    // circle is C8.
    m_lastNumber.fill(0);
    for (const FeatureDefinition& definition : plan.features) {
        m_slots.push_back({definition, {}, {}, 0, highestPoint(definition), {}});
        int& last = m_lastNumber[std::size_t(definition.kind)];
        last = std::max(last, nameNumber(definition));
    }
    // Plane and datum must be in place before computeAll, which reads the points in the plane and
    // builds the frame from the datum.
    m_plane = plan.plane;
    m_datum = plan.datum;
    computeAll();
    // Set before the signals, so that a receiver asking planModified gets the new answer.
    m_planModified = !inFile;
    emit featuresReset();
    emit planChanged();
    emit nextPointChanged();
}

void Inspection::setPlane(AxisPlane plane) {
    if (plane == m_plane)
        return;
    m_plane = plane;
    computeAll();
    emit featuresReset();
    changePlan();
}

AxisPlane Inspection::plane() const {
    return m_plane;
}

bool Inspection::planModified() const {
    return m_planModified;
}

void Inspection::setPlanSaved() {
    m_planModified = false;
}

qsizetype Inspection::listSize() const {
    return m_points ? m_points->size() : 0;
}

bool Inspection::hasPoints(const Slot& slot) const {
    // The highest point being there means they all are, as points count up without gaps. A feature
    // without points has -1 here and passes.
    return slot.lastPoint < m_knownSize;
}

// Numbers go up from the highest given. Past the highest a plan's name may
// carry they start again from 1, taking the lowest free one: fewer features
// than numbers are allowed, so one is always free.
QString Inspection::nextName(FeatureKind kind) {
    int& last = m_lastNumber[std::size_t(kind)];
    QString name;
    do {
        // From 0 the first number is 1, from 7 the next is 8, and from the highest allowed it is 1
        // again; the loop then passes over names in use. As the count is kept, a removed C8 is
        // followed by C9.
        last = last >= 1 && last < PlanLimits::nameNumber ? last + 1 : 1;
        name = kindLetter(kind) + QString::number(last);
    } while (m_byName.contains(name));
    return name;
}

qsizetype Inspection::addSlot(FeatureDefinition definition) {
    // Worked out before the definition is moved into the slot.
    const qsizetype lastPoint = highestPoint(definition);
    m_slots.push_back({std::move(definition), {}, {}, 0, lastPoint, {}});
    rebuildIndexes();
    return count() - 1;
}

// The feature and the constructions made from it, directly or through others.
// Constructions follow their inputs, so one pass finds them all.
std::vector<qsizetype> Inspection::withDependants(qsizetype index) const {
    // With L1, L2 and I1 made from both, L1 gives L1 and I1; a feature made from I1 joins because
    // I1's name has been added by then. The indexes come out ascending, as dropSlots needs them.
    std::vector<qsizetype> indexes{index};
    QSet<QString> names{definition(index).name};
    for (qsizetype other = index + 1; other < count(); ++other) {
        const QStringList& inputs = definition(other).inputs;
        if (std::any_of(inputs.begin(), inputs.end(),
                        [&](const QString& input) { return names.contains(input); })) {
            indexes.push_back(other);
            names.insert(definition(other).name);
        }
    }
    return indexes;
}

void Inspection::dropSlots(const std::vector<qsizetype>& indexes) {
    // From the highest index down, so that erasing one slot does not shift those still to be
    // erased.
    for (auto index = indexes.rbegin(); index != indexes.rend(); ++index) {
        // Refers into the slot, so the erase must stay the last step of the loop.
        const QString& name = definition(*index).name;
        if (m_datum && (m_datum->line == name || m_datum->origin == name))
            m_datum.reset();
        m_firstPart.forget(name);
        // The open feature may move: with 5 open, erasing slot 2 makes it 4.
        if (m_open && *m_open == *index)
            m_open.reset();
        else if (m_open && *m_open > *index)
            --*m_open;
        m_slots.erase(m_slots.begin() + *index);
    }
    // The slots after an erased one have new indexes, which the lookups must follow before
    // updateFrame finds the datum's features by name. Values come last, as the datum may be gone.
    rebuildIndexes();
    updateFrame();
    for (Slot& slot : m_slots)
        updateValues(slot);
}

// Finishes the open feature as it is, or drops it when it has no point.
void Inspection::closeOpen() {
    if (!m_open)
        return;
    const qsizetype index = *m_open;
    // Read before anything is dropped, since the definition goes with its slot.
    if (definition(index).points.empty()) {
        dropSlots(withDependants(index));
    } else {
        // As long as this is set, fit would leave the feature in the state Open and out of the
        // first part's record.
        m_open.reset();
        Changes changed(m_slots.size(), false);
        fit(index);
        changed[std::size_t(index)] = true;
        settle(changed);
    }
    emit planChanged();
}

void Inspection::rebuildIndexes() {
    m_byName.clear();
    m_pointOwners.clear();
    m_waiting.clear();
    m_namedItems = 0;
    for (qsizetype index = 0; index < count(); ++index) {
        const Slot& slot = m_slots[std::size_t(index)];
        m_byName.insert(slot.definition.name, index);
        // Points and inputs count together against the plan's limit, and a point named by two
        // features counts twice.
        m_namedItems += std::ssize(slot.definition.points) + slot.definition.inputs.size();
        for (qsizetype point : slot.definition.points)
            m_pointOwners[point].push_back(index);
        if (isProbed(slot.definition.kind) && !hasPoints(slot))
            m_waiting[slot.lastPoint].push_back(index);
    }
}

void Inspection::computeAll() {
    // The order matters: the size decides which features wait, the indexes are needed to find
    // inputs by name, and going forward each construction finds its inputs computed. Frame and
    // values come after the geometry they are made from.
    m_knownSize = listSize();
    rebuildIndexes();
    for (qsizetype index = 0; index < count(); ++index) {
        Slot& slot = m_slots[std::size_t(index)];
        if (isProbed(slot.definition.kind))
            loadPoints(slot);
        compute(index);
    }
    updateFrame();
    for (Slot& slot : m_slots)
        updateValues(slot);
}

// Reads a probed feature's points from the list, when it has them all.
void Inspection::loadPoints(Slot& slot) {
    FeatureResult& result = slot.result;
    result.fitted.clear();
    result.decimals = 0;
    result.decimalMark = '.';
    slot.unreadable = 0;
    result.leftOut = 0;
    slot.taken.clear();
    if (!hasPoints(slot)) {
        // The points that are there already go to taken, so that later ones can be checked while
        // the feature waits. Those without a position in the plane are passed over.
        for (qsizetype point : slot.definition.points)
            if (point < m_knownSize)
                if (const std::optional<Vec2> p = planePoint(m_points->at(point), m_plane))
                    slot.taken.push_back(*p);
        return;
    }
    result.fitted.reserve(slot.definition.points.size());
    for (qsizetype point : slot.definition.points)
        addFeaturePoint(result, slot.unreadable, m_points->at(point), m_plane);
}

void Inspection::fit(qsizetype index) {
    Slot& slot = m_slots[std::size_t(index)];
    FeatureResult& result = slot.result;
    if (!hasPoints(slot)) {
        // A feature that lost a point must not keep its old geometry. Passing on the empty result
        // makes the first part forget it too, unless its record stands.
        clearGeometry(result);
        result.pointsUsed = 0;
        result.state = FeatureState::Waiting;
        m_firstPart.follow(slot.definition.name, result);
        return;
    }
    fitProbed(result, slot.definition.kind, slot.definition.method, slot.unreadable);
    // Left before the record is made, as an open feature may still gain or lose points.
    if (m_open == index) {
        result.state = FeatureState::Open;
        return;
    }
    result.state = result.refusal ? FeatureState::Refused : FeatureState::Measured;
    m_firstPart.follow(slot.definition.name, result);
}

// The first feature the point is taken for that it lies too far from.
std::optional<StrayPoint> Inspection::strayFrom(qsizetype point, Vec2 position) const {
    std::vector<qsizetype> features;
    if (const auto owners = m_pointOwners.find(point); owners != m_pointOwners.end())
        features = owners->second;
    // The open feature does not own the point yet, as appendPoint adds it after this check.
    if (m_open)
        features.push_back(*m_open);
    for (qsizetype index : features) {
        const std::optional<FeatureForm> form = expectedForm(m_slots[std::size_t(index)]);
        if (!form)
            continue;
        const double distance = distanceFromForm(*form, position);
        // A point exactly at the limit is no stray, and the first feature that it misses ends the
        // search.
        if (distance > strayDistance)
            return StrayPoint{definition(index).name, distance};
    }
    return std::nullopt;
}

// The feature as this part shows it before the point joins it: fitted to
// its points so far where that fit can be trusted, or as the first part had it.
std::optional<FeatureForm> Inspection::expectedForm(const Slot& slot) const {
    // Compared by address, so the slot passed in must be the one in m_slots and not a copy.
    const bool open = m_open && &m_slots[std::size_t(*m_open)] == &slot;
    const FirstPart::Feature* first = m_firstPart.find(slot.definition.name);
    std::optional<FeatureForm> fitted;
    if (open && slot.result.state == FeatureState::Open)
        fitted = formOf(slot.result);
    else if (!open)
        fitted = fittedForm(slot.definition.kind, slot.taken);
    // The points behind the form above: those of the running fit for the open feature, those
    // collected so far for a waiting one.
    const std::vector<Vec2>& points = open ? slot.result.fitted : slot.taken;
    if (fitted && trustedFit(*fitted, points, first ? &first->form : nullptr))
        return fitted;
    // Without a record or a placement there is no form to compare with, and strayFrom passes over
    // the feature.
    const std::optional<Placement> placement =
        first ? placementOf(*first) : std::optional<Placement>();
    return placement ? std::optional(placement->form(first->form)) : std::nullopt;
}

// Through both parts' coordinates when they are known; otherwise shifted as
// this part's latest probed point or circle lies from the first part's; none
// before this part shows either.
std::optional<Placement> Inspection::placementOf(const FirstPart::Feature& first) const {
    if (first.alignment && m_datum && m_frame.state == FeatureState::Measured)
        return Placement(*first.alignment, m_frame.alignment);
    // Goes from the end of the plan back to the first match. A feature at (10, 5) on the first
    // part and at (12, 5) now gives a shift of (2, 0), without a turn. The open feature is left
    // out because its position still changes with its points.
    for (qsizetype index = count() - 1; index >= 0; --index) {
        const Slot& slot = m_slots[std::size_t(index)];
        if (!isProbed(slot.definition.kind) || !isPointLike(slot.definition.kind))
            continue;
        const FirstPart::Feature* then = m_firstPart.find(slot.definition.name);
        const std::optional<Vec2> now = positionOf(slot.result);
        if (then && now && slot.result.state != FeatureState::Open)
            return Placement(*now - positionOf(then->form));
    }
    return std::nullopt;
}

void Inspection::computeConstruction(qsizetype index) {
    Slot& slot = m_slots[std::size_t(index)];
    FeatureResult& result = slot.result;
    // Clears what an earlier run left, as the ways out below may give no new geometry.
    clearGeometry(result);
    std::vector<ConstructionInput> inputs;
    std::vector<FeatureKind> kinds;
    // The first input that has no result, refused or waiting, is named.
    QString refusedBy;
    QString waitingFor;
    std::optional<Refusal> refused;
    for (const QString& name : slot.definition.inputs) {
        const qsizetype input = indexOf(name);
        // An input must stand before the construction, which ensures that it is computed first and
        // rules out features made from each other. The name of an input refused earlier is
        // cleared, because the fault is now in this feature's own definition.
        if (input < 0 || input >= index) {
            refused = Refusal::WrongInputs;
            refusedBy.clear();
            break;
        }
        const Slot& source = m_slots[std::size_t(input)];
        inputs.push_back({source.definition.kind, &source.result});
        kinds.push_back(source.definition.kind);
        // An input with geometry is enough, even when its values wait for the datum.
        if (hasGeometry(source.result))
            continue;
        // A refusal outweighs waiting: with C1 waiting and L2 refused, the result is refused
        // because of L2. A second refused input may land in waitingFor, which is not read once
        // refused is set.
        if (source.result.state == FeatureState::Refused && !refused) {
            refused = source.result.refusal.value_or(Refusal::NoSolution);
            refusedBy = name;
        } else if (waitingFor.isEmpty()) {
            waitingFor = name;
        }
    }
    // Checked here as well as in addConstruction, because setPlan takes definitions without
    // looking at their inputs' kinds.
    if (!refused && !inputsMake(slot.definition.kind, kinds))
        refused = Refusal::WrongInputs;
    if (refused) {
        result.refusal = refused;
        result.cause = refusedBy;
        result.state = FeatureState::Refused;
    } else if (!waitingFor.isEmpty()) {
        result.cause = waitingFor;
        result.state = FeatureState::Waiting;
    } else {
        construct(result, slot.distance, slot.definition.kind, inputs);
        result.state = result.refusal ? FeatureState::Refused : FeatureState::Measured;
    }
}

void Inspection::compute(qsizetype index) {
    if (isProbed(definition(index).kind))
        fit(index);
    else
        computeConstruction(index);
}

// The part's coordinates from the datum's features, or what they wait for.
void Inspection::updateFrame() {
    // Starts from the defaults, so that no cause or refusal of an earlier datum remains.
    m_frame = {};
    if (!m_datum)
        return;
    const qsizetype line = indexOf(m_datum->line);
    const qsizetype origin = indexOf(m_datum->origin);
    const FeatureResult* lineResult = line < 0 ? nullptr : &result(line);
    const FeatureResult* originResult = origin < 0 ? nullptr : &result(origin);
    const std::optional<Vec2> position =
        originResult ? positionOf(*originResult) : std::optional<Vec2>();
    if (lineResult && lineResult->line && position) {
        m_frame.alignment = Alignment(*lineResult->line, *position);
        return;
    }
    // The line is looked at first: only when it has its geometry is the origin the missing one. A
    // name without a feature gives null here, hence WrongInputs without a cause. A measured line
    // with a waiting origin makes the frame wait and names the origin.
    const FeatureResult* missing = lineResult && lineResult->line ? originResult : lineResult;
    if (missing)
        m_frame.cause = missing == lineResult ? m_datum->line : m_datum->origin;
    if (!missing || missing->state == FeatureState::Refused) {
        m_frame.state = FeatureState::Refused;
        m_frame.refusal =
            missing ? missing->refusal.value_or(Refusal::NoSolution) : Refusal::WrongInputs;
    } else {
        m_frame.state = FeatureState::Waiting;
    }
}

// Values once the geometry is there. Without the part's coordinates the
// values the datum moves or turns wait for them, or share their refusal;
// the others are the same in either coordinates and stand.
void Inspection::updateValues(Slot& slot) {
    FeatureResult& result = slot.result;
    result.values.clear();
    // Without geometry the state, refusal and cause set by the computation stand.
    if (!hasGeometry(result))
        return;
    const bool open = m_open && &m_slots[std::size_t(*m_open)] == &slot;
    setValues(result, slot.definition, slot.distance, m_frame.alignment);
    const FeatureKind kind = slot.definition.kind;
    // The erasing is part of the condition: it runs when the frame is not measured, and the branch
    // is taken if a value was removed. A circle whose datum waits loses its position, keeps its
    // diameter and waits with the datum.
    if (m_frame.state != FeatureState::Measured &&
        std::erase_if(result.values, [kind](const QuantityValue& v) {
            return dependsOnDatum(kind, v.quantity);
        })) {
        result.refusal = m_frame.refusal;
        result.cause = m_frame.cause;
        // The open feature stays Open whatever the datum does, as expectedForm relies on that
        // state.
        if (!open)
            result.state = m_frame.state;
        return;
    }
    // Removes what an earlier frame may have left here, now that the values stand.
    result.refusal.reset();
    result.cause.clear();
    result.state = open ? FeatureState::Open : FeatureState::Measured;
}

// Computes the constructions made from changed features and the values of
// every changed one; a change of the datum changes them all.
void Inspection::settle(Changes& changed) {
    // A name without a feature counts as unchanged.
    const auto isChanged = [&](const QString& name) {
        const qsizetype index = indexOf(name);
        return index >= 0 && changed[std::size_t(index)];
    };
    // One pass forward is enough: a construction marked here is seen as changed by those made from
    // it, which stand after it.
    for (qsizetype index = 0; index < count(); ++index) {
        const FeatureDefinition& current = definition(index);
        if (changed[std::size_t(index)] || current.inputs.isEmpty())
            continue;
        if (std::any_of(current.inputs.begin(), current.inputs.end(), isChanged)) {
            const FeatureResult& constructed = result(index);
            // Taken before the computation, because constructed refers to the very result that it
            // overwrites.
            const bool waited = constructed.state == FeatureState::Waiting;
            computeConstruction(index);
            // One that waited and still waits for another input has not changed.
            changed[std::size_t(index)] =
                !waited || constructed.state != FeatureState::Waiting || hasGeometry(constructed);
        }
    }
    // Checked after the pass above, since the origin may itself be a construction that has just
    // changed.
    if (m_datum && (isChanged(m_datum->line) || isChanged(m_datum->origin))) {
        updateFrame();
        std::fill(changed.begin(), changed.end(), true);
    }
    for (qsizetype index = 0; index < count(); ++index)
        if (changed[std::size_t(index)])
            updateValues(m_slots[std::size_t(index)]);
}

void Inspection::emitChanges(const Changes& changed) {
    // Follows settle, so a receiver finds values and frame up to date.
    for (qsizetype index = 0; index < count(); ++index)
        if (changed[std::size_t(index)])
            emit featureChanged(index);
}

void Inspection::changePlan() {
    // Set before the signal, so that planModified is already true for its receivers.
    m_planModified = true;
    emit planChanged();
}
