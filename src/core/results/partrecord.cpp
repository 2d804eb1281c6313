/*
 * Turns an inspection into a self-contained PartRecord, and a record's point text back into a
 * list. recordPart walks the features, and characteristic() makes one entry per quantity with its
 * value, tolerance, deviation, verdict and reason. The part's verdict and its count of OUT entries
 * are not kept as fields but worked out from those entries on request. Verdict words are found by
 * enum value in one direction and by search in the other, so what is written as a word can be read
 * back.
 */
#include "core/results/partrecord.h"

#include "core/inspection/featurekinds.h"
#include "core/inspection/inspection.h"
#include "core/inspection/planfile.h"
#include "core/record/pointlist.h"

#include <QCryptographicHash>
#include <QSysInfo>

#include <algorithm>
#include <cmath>

namespace {

// Indexed by the enum's integer value, so the order must follow Verdict in the header. A new
// enumerator needs its word at the same position, or verdictName picks the wrong word or reads
// past the end.
const char* const verdictNames[] = {"", "in", "OUT", "not measured"};
const char* const partVerdictNames[] = {"in", "OUT", "incomplete"};

QString refusalReason(Refusal refusal) {
    switch (refusal) {
    case Refusal::TooFewPoints:
        return "too few points";
    case Refusal::AllPointsSame:
        return "all points the same";
    case Refusal::PointsOnOneLine:
        return "points on one line";
    case Refusal::LineFitsBetter:
        return "a line fits better";
    case Refusal::OpenArc:
        return "open arc";
    case Refusal::ArcUnderHalfCircle:
        return "arc under half a circle";
    case Refusal::MethodNotForFeature:
        return "method not for this feature";
    case Refusal::ParallelLines:
        return "lines parallel";
    case Refusal::NotParallel:
        return "lines not parallel";
    case Refusal::NoSolution:
        return "no solution";
    case Refusal::LimitsReversed:
        return "lower limit above the upper one";
    case Refusal::WrongInputs:
        return "features of the wrong kind";
    case Refusal::PlanFull:
        return "plan full";
    }
    return "no solution";
}

// Why a feature has no values.
QString stateReason(const FeatureResult& result) {
    switch (result.state) {
    case FeatureState::Open:
        return "still being probed";
    case FeatureState::Refused:
        // A refused result that carries no refusal still gets a text, "no solution".
        return refusalReason(result.refusal.value_or(Refusal::NoSolution));
    case FeatureState::Waiting:
    case FeatureState::Measured:
        break;
    }
    return "waiting for points";
}

QString unitOf(Quantity quantity) {
    return isLineAngle(quantity) ? "deg" : "mm";
}

// The pointer leads into result.values, so it is good only while that result stays alive and
// unchanged. Null means the feature gave no such quantity.
const QuantityValue* valueOf(const FeatureResult& result, Quantity quantity) {
    const auto found = std::find_if(result.values.begin(), result.values.end(),
                                    [&](const QuantityValue& v) { return v.quantity == quantity; });
    return found == result.values.end() ? nullptr : &*found;
}

Characteristic characteristic(const FeatureDefinition& definition, const FeatureResult& result,
                              Quantity quantity) {
    Characteristic c;
    c.feature = definition.name;
    c.quantity = quantityName(quantity);
    c.unit = unitOf(quantity);
    const auto tolerance = definition.tolerances.find(quantity);
    if (tolerance != definition.tolerances.end())
        c.tolerance = tolerance->second;

    const QuantityValue* v = valueOf(result, quantity);
    // NaN and infinity count as not measured, so neither gets into the record. The reason tells
    // the cases apart: "no solution" for a value that is not finite, the feature's state for a
    // missing one.
    if (!v || !std::isfinite(v->value)) {
        c.verdict = Verdict::NotMeasured;
        c.reason = v ? refusalReason(Refusal::NoSolution) : stateReason(result);
        return c;
    }
    c.measured = v->value;
    if (!v->check)
        return c;
    // The measured value set above stays although it could not be judged, so an entry can hold a
    // number and still be NotMeasured.
    if (!v->check->ok()) {
        c.verdict = Verdict::NotMeasured;
        c.reason = refusalReason(v->check->refusal());
        return c;
    }
    c.deviation = v->check->value().deviation;
    c.verdict = v->check->value().within ? Verdict::In : Verdict::Out;
    return c;
}

QDateTime toMilliseconds(const QDateTime& time) {
    // The store keeps milliseconds: a record reads back as it was made.
    return QDateTime::fromMSecsSinceEpoch(time.toMSecsSinceEpoch(), Qt::UTC);
}

} // namespace

QString verdictName(Verdict verdict) {
    return verdictNames[int(verdict)];
}

QString partVerdictName(PartVerdict verdict) {
    return partVerdictNames[int(verdict)];
}

std::optional<Verdict> verdictNamed(const QString& name) {
    // The loop index is the enum value. The match is exact, case included: "OUT" is found at 2 and
    // gives Out, "out" gives nothing.
    for (int i = 0; i < int(std::size(verdictNames)); ++i)
        if (name == QLatin1String(verdictNames[i]))
            return Verdict(i);
    return std::nullopt;
}

std::optional<PartVerdict> partVerdictNamed(const QString& name) {
    for (int i = 0; i < int(std::size(partVerdictNames)); ++i)
        if (name == QLatin1String(partVerdictNames[i]))
            return PartVerdict(i);
    return std::nullopt;
}

PlanVersion planVersion(const QString& name, const QByteArray& planText) {
    return {name, planText, QCryptographicHash::hash(planText, QCryptographicHash::Sha256).toHex()};
}

// One OUT settles the part at once, whatever else is missing. A value without a tolerance cannot
// make the part incomplete, and a part without characteristics counts as In.
PartVerdict PartRecord::verdict() const {
    bool incomplete = false;
    for (const Characteristic& c : characteristics) {
        if (c.verdict == Verdict::Out)
            return PartVerdict::Out;
        incomplete = incomplete || (c.tolerance && c.verdict == Verdict::NotMeasured);
    }
    return incomplete ? PartVerdict::Incomplete : PartVerdict::In;
}

int PartRecord::outCount() const {
    return int(std::count_if(characteristics.begin(), characteristics.end(),
                             [](const Characteristic& c) { return c.verdict == Verdict::Out; }));
}

PartRecord recordPart(const Inspection& inspection, const PointList& points,
                      const PartIdentity& identity) {
    PartRecord part;
    part.uuid = QUuid::createUuid();
    part.plan = planVersion(identity.planName, planToJson(inspection.plan()));
    part.serial = identity.serial;
    part.station = identity.station;
    part.operatorName = identity.operatorName;
    part.started = toMilliseconds(identity.started);
    part.finished = toMilliseconds(identity.finished);
    // A quantity without a value still gets its entry. The index in this list becomes the position
    // by which the store joins measurements to the plan's characteristics, so one plan must give
    // the same entries in the same order each time.
    for (qsizetype i = 0; i < inspection.count(); ++i) {
        const FeatureDefinition& definition = inspection.definition(i);
        for (Quantity quantity : quantitiesOf(definition.kind))
            part.characteristics.push_back(
                characteristic(definition, inspection.result(i), quantity));
    }
    for (QByteArrayView line : points)
        part.points.append(line.data(), line.size()).append('\n');
    return part;
}

PointList recordedPoints(const PartRecord& part) {
    PointList points;
    const char* at = part.points.constData();
    const char* const end = at + part.points.size();
    // Relies on the line feed recordPart puts after every line: "a\nb\n" gives two points and no
    // empty third, since the step past the last line feed lands on the end.
    while (at < end) {
        const char* const lineEnd = std::find(at, end, '\n');
        points.append(QByteArrayView(at, lineEnd - at));
        at = lineEnd + 1;
    }
    return points;
}

QString stationName() {
    return QSysInfo::machineHostName();
}
