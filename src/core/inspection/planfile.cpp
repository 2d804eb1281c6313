/*
 * Writes a plan as JSON and reads it back, from bytes or from a file. Reading goes through ever
 * stricter stages: the file's size, the number of values, the JSON syntax, repeated keys, and then
 * PlanReader, which checks the header, the plane, the features in their order and last the datum.
 * PlanReader gathers the plan and the kinds of the features read so far, by which later features
 * and the datum look up the names they use. The first fault ends the reading, and the caller gets
 * its text and no plan.
 */
#include "core/inspection/planfile.h"

#include "core/common/regularfile.h"
#include "core/common/safewrite.h"
#include "core/inspection/featurecompute.h"
#include "core/inspection/featurekinds.h"
#include "core/inspection/jsonscan.h"
#include "core/inspection/planlimits.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

constexpr char formatName[] = "kelvot-plan";
// A letter's position is its AxisId: planToJson indexes the text by axis, and readPlane casts the
// position back.
const QString axisNames = QStringLiteral("XYZW");

QJsonObject toleranceObject(const Tolerance& tolerance) {
    return {{"nominal", tolerance.nominal}, {"upper", tolerance.upper}, {"lower", tolerance.lower}};
}

// The point numbers from 1, each ascending run of three or more consecutive
// numbers as [first, last]: while a feature is probed the plan goes to the
// journal at every take, and its points are mostly such runs.
QJsonArray pointsArray(const std::vector<qsizetype>& points) {
    QJsonArray array;
    for (std::size_t first = 0; first < points.size();) {
        std::size_t last = first;
        while (last + 1 < points.size() && points[last + 1] == points[last] + 1)
            ++last;
        // The points 0, 1, 2, 5, 6 give [[1, 3], 6, 7]: the first run spans three numbers and is
        // folded, while 5 and 6 are only two and stay single.
        if (last - first >= 2) {
            array.append(QJsonArray{double(points[first] + 1), double(points[last] + 1)});
        } else {
            for (std::size_t i = first; i <= last; ++i)
                array.append(double(points[i] + 1));
        }
        first = last + 1;
    }
    return array;
}

QJsonObject featureObject(const FeatureDefinition& feature) {
    QJsonObject object{{"name", feature.name},
                       {"kind", QString(kindName(feature.kind))},
                       {"method", QString(methodName(feature.method))}};
    // readFeature chooses between the two keys by the same test, so the two places must change
    // together.
    if (isProbed(feature.kind)) {
        object.insert("points", pointsArray(feature.points));
    } else {
        object.insert("inputs", QJsonArray::fromStringList(feature.inputs));
    }
    QJsonObject tolerances;
    for (const auto& [quantity, tolerance] : feature.tolerances)
        tolerances.insert(QString(quantityName(quantity)), toleranceObject(tolerance));
    // The key is left out when there are none, which readTolerances takes as no tolerances.
    if (!tolerances.isEmpty())
        object.insert("tolerances", tolerances);
    return object;
}

// "a line", "an angle".
QString aKind(FeatureKind kind) {
    const QString name = kindName(kind);
    return (QStringLiteral("aeiou").contains(name.front()) ? "an " : "a ") + name;
}

// Reading stops at the first fault; `error` names it.
class PlanReader {
  public:
    // For one call per reader: the members keep what an earlier call put in them.
    std::optional<Plan> read(const QJsonObject& root);
    QString error;

  private:
    // Gives false so that a check can name its fault and leave in one statement.
    bool fail(const QString& text) {
        error = text;
        return false;
    }
    bool readHeader(const QJsonObject& root);
    bool readPlane(const QJsonObject& root);
    bool readFeature(const QJsonValue& value, qsizetype number);
    bool readPoints(const QJsonObject& object, FeatureDefinition& feature);
    bool readPointEntry(const QJsonValue& entry, std::vector<qsizetype>& points);
    bool readInputs(const QJsonObject& object, FeatureDefinition& feature);
    bool readTolerances(const QJsonObject& object, FeatureDefinition& feature);
    bool readDatum(const QJsonObject& root);
    // The value under `key` of the type wanted, or false with the fault named.
    bool take(const QJsonObject& object, const QString& key, QJsonValue::Type type,
              QJsonValue& value);
    // Counts `count` more point numbers or inputs; false beyond the limit.
    bool name(qsizetype count);

    Plan m_plan;
    QString m_where;                     // the feature being read, for the messages
    QHash<QString, FeatureKind> m_kinds; // of the features read so far, by name
    qsizetype m_namedItems = 0;          // point numbers and inputs in all features so far
};

// A point number (a whole number from 1 up to the limit) counted from 0, or nothing.
std::optional<qsizetype> pointNumber(const QJsonValue& value) {
    // Anything but a number becomes 0 here and is refused below. The range is checked before the
    // cast, because casting a double that does not fit the integer is undefined. So 3 gives 2,
    // while 0 and 2.5 give nothing.
    const double number = value.toDouble(0.0);
    if (!value.isDouble() || number != std::floor(number) || number < 1 ||
        number > double(PlanLimits::pointNumber))
        return std::nullopt;
    return qsizetype(number) - 1;
}

// The name as the table shows it: the kind's letter and a number from 1 up
// to the limit, without a leading zero.
bool isFeatureName(const QString& name, FeatureKind kind) {
    // Seven characters at most leave six digits, so toInt below cannot overflow; it runs only when
    // the shape is right. With the letter L, "L12" passes and "L012" does not.
    const bool shape =
        name.size() >= 2 && name.size() <= 7 && name.front() == kindLetter(kind) &&
        name[1] != '0' &&
        std::all_of(name.begin() + 1, name.end(), [](QChar c) { return c >= '0' && c <= '9'; });
    return shape && name.mid(1).toInt() <= PlanLimits::nameNumber;
}

QString typeName(QJsonValue::Type type) {
    // Names the types that take is asked for.
    switch (type) {
    case QJsonValue::String:
        return QStringLiteral("a text");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::Array:
        return QStringLiteral("a list");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    default:
        return QStringLiteral("a value");
    }
}

bool PlanReader::take(const QJsonObject& object, const QString& key, QJsonValue::Type type,
                      QJsonValue& value) {
    // A missing key gives Undefined, while a key holding null is there but of the wrong type, so
    // the two get different messages.
    value = object.value(key);
    if (value.isUndefined())
        return fail(QString("%1the key \"%2\" is missing").arg(m_where, key));
    if (value.type() != type)
        return fail(QString("%1\"%2\" is not %3").arg(m_where, key, typeName(type)));
    return true;
}

bool PlanReader::name(qsizetype count) {
    // The sum runs over all features, not just the one being read, and reading ends at the first
    // excess.
    m_namedItems += count;
    if (m_namedItems <= PlanLimits::namedItems)
        return true;
    return fail(m_where + QString("the plan names more than %1 points and inputs in all")
                              .arg(PlanLimits::namedItems));
}

std::optional<Plan> PlanReader::read(const QJsonObject& root) {
    // The header comes first, so that JSON of some other kind is called no plan instead of being
    // blamed for a missing plane or feature.
    if (!readHeader(root) || !readPlane(root))
        return std::nullopt;
    QJsonValue features;
    if (!take(root, "features", QJsonValue::Array, features))
        return std::nullopt;
    if (features.toArray().size() > PlanLimits::features) {
        fail(QString("the plan has more than %1 features").arg(PlanLimits::features));
        return std::nullopt;
    }
    qsizetype number = 0;
    // The order matters: a construction finds its inputs only among the features read before it.
    for (const QJsonValue& feature : features.toArray())
        if (!readFeature(feature, ++number))
            return std::nullopt;
    m_where.clear();
    if (!readDatum(root))
        return std::nullopt;
    return m_plan;
}

bool PlanReader::readHeader(const QJsonObject& root) {
    const QJsonValue format = root.value("format");
    if (format.isUndefined())
        return fail("not a Kelvot plan: it has no \"format\" key");
    // A format that is not a text gives an empty string and is refused here too.
    if (format.toString() != QLatin1String(formatName))
        return fail(QString("not a Kelvot plan: its format is not \"%1\"").arg(formatName));
    const QJsonValue version = root.value("version");
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()) ||
        version.toDouble() < 1)
        return fail("the key \"version\" is missing or not a whole number from 1");
    // Versions from 1 up to the current one are all read by the same code below.
    if (version.toDouble() > planFormatVersion)
        return fail(QString("the plan is of version %1; this Kelvot reads up to version %2")
                        .arg(version.toDouble())
                        .arg(planFormatVersion));
    return true;
}

bool PlanReader::readPlane(const QJsonObject& root) {
    QJsonValue plane;
    if (!take(root, "plane", QJsonValue::Array, plane))
        return false;
    const QJsonArray axes = plane.toArray();
    const auto axisOf = [](const QJsonValue& value) {
        const QString name = value.toString();
        // The size is checked because indexOf also finds longer pieces: "XY" would be found at 0
        // and pass for X. A value that is no text has no single letter either.
        return name.size() == 1 ? axisNames.indexOf(name) : -1;
    };
    const qsizetype first = axes.size() == 2 ? axisOf(axes[0]) : -1;
    const qsizetype second = axes.size() == 2 ? axisOf(axes[1]) : -1;
    // A list that has not exactly two entries comes here as -1 twice. Equal axes must not get
    // through, since planePoint asserts that they differ.
    if (first < 0 || second < 0 || first == second)
        return fail("\"plane\" is not two different axes of X, Y, Z and W, such as [\"X\", \"Y\"]");
    m_plan.plane = {AxisId(first), AxisId(second)};
    return true;
}

bool PlanReader::readFeature(const QJsonValue& value, qsizetype number) {
    // Until the name is read, only the feature's place in the list, from 1, can tell the user
    // which one is at fault.
    m_where = QString("feature %1: ").arg(number);
    if (!value.isObject())
        return fail(m_where + "it is not an object");
    const QJsonObject object = value.toObject();
    QJsonValue name;
    QJsonValue kind;
    if (!take(object, "name", QJsonValue::String, name))
        return false;
    if (name.toString().isEmpty())
        return fail(m_where + "its name is empty");
    // Only its first characters: a name of any length may be a fault to name.
    m_where = QString("feature %1 (%2): ").arg(number).arg(name.toString().left(16));
    // Names must be unique because inputs and the datum refer to features by name alone.
    if (m_kinds.contains(name.toString()))
        return fail(m_where + "the name is used by an earlier feature");
    if (!take(object, "kind", QJsonValue::String, kind))
        return false;
    const std::optional<FeatureKind> featureKind = kindNamed(kind.toString());
    if (!featureKind)
        return fail(m_where + QString("\"%1\" is no kind of feature").arg(kind.toString()));
    // This has to wait for the kind, which decides the letter a name begins with.
    if (!isFeatureName(name.toString(), *featureKind))
        return fail(m_where + QString("the name is not %1 and a number from 1 to %2")
                                  .arg(kindLetter(*featureKind))
                                  .arg(PlanLimits::nameNumber));
    // Least squares stands when there is no "method" key, though featureObject always writes one.
    FeatureDefinition feature{*featureKind, name.toString(), FitMethod::LeastSquares, {}, {}, {}};
    if (object.contains("method")) {
        QJsonValue method;
        if (!take(object, "method", QJsonValue::String, method))
            return false;
        const std::optional<FitMethod> fitMethod = methodNamed(method.toString());
        if (!fitMethod || !hasMethod(feature.kind, *fitMethod))
            return fail(
                m_where +
                QString("\"%1\" is no method for %2").arg(method.toString(), aKind(feature.kind)));
        feature.method = *fitMethod;
    }
    // One of the two lists is read, by kind; the other key, if present, is ignored.
    const bool read =
        isProbed(feature.kind) ? readPoints(object, feature) : readInputs(object, feature);
    if (!read || !readTolerances(object, feature))
        return false;
    // Entered only after its inputs were read, so a feature cannot name itself. The insertion must
    // also stay ahead of the move below, which empties the name.
    m_kinds.insert(feature.name, feature.kind);
    m_plan.features.push_back(std::move(feature));
    return true;
}

bool PlanReader::readPoints(const QJsonObject& object, FeatureDefinition& feature) {
    QJsonValue points;
    if (!take(object, "points", QJsonValue::Array, points))
        return false;
    for (const QJsonValue& entry : points.toArray())
        if (!readPointEntry(entry, feature.points))
            return false;
    // Sorted as a copy, since the feature keeps its points in the plan's order. Duplicates are
    // found across entries too: [[1, 3], 2] gives 0, 1, 2, 1, sorted 0, 1, 1, 2, and point 2 is
    // reported. An empty list passes.
    std::vector<qsizetype> sorted = feature.points;
    std::sort(sorted.begin(), sorted.end());
    const auto twice = std::adjacent_find(sorted.begin(), sorted.end());
    if (twice != sorted.end())
        return fail(m_where + QString("point %1 is named twice").arg(*twice + 1));
    return true;
}

// A point number, or a run [first, last] of consecutive ones.
bool PlanReader::readPointEntry(const QJsonValue& entry, std::vector<qsizetype>& points) {
    const QString notAPoint = "\"points\" holds something other than a point number from 1 or a "
                              "run [first, last] of them";
    // Empty when the entry is a plain number; `run` is indexed only after its size was found to be
    // 2.
    const QJsonArray run = entry.toArray();
    if (entry.isArray() && run.size() != 2)
        return fail(m_where + notAPoint);
    // A single number is treated as a run from itself to itself, so the code below serves both
    // forms. [3, 5] gives 2 and 4, counts three points and appends 2, 3 and 4.
    const std::optional<qsizetype> first = pointNumber(entry.isArray() ? run[0] : entry);
    const std::optional<qsizetype> last = entry.isArray() ? pointNumber(run[1]) : first;
    if (!first || !last)
        return fail(m_where + notAPoint);
    if (*first > *last)
        return fail(m_where + QString("\"points\" holds the run [%1, %2], whose first number "
                                      "lies above its last")
                                  .arg(*first + 1)
                                  .arg(*last + 1));
    // Counted before the loop, because a few characters can stand for a very long run: one beyond
    // the limit must be refused before its points are stored.
    if (!name(*last - *first + 1))
        return false;
    for (qsizetype point = *first; point <= *last; ++point)
        points.push_back(point);
    return true;
}

bool PlanReader::readInputs(const QJsonObject& object, FeatureDefinition& feature) {
    QJsonValue inputs;
    if (!take(object, "inputs", QJsonValue::Array, inputs))
        return false;
    if (!name(inputs.toArray().size()))
        return false;
    std::vector<FeatureKind> kinds;
    QSet<QString> seen;
    for (const QJsonValue& input : inputs.toArray()) {
        const QString source = input.toString();
        const auto kind = m_kinds.constFind(source);
        // Only earlier features are in m_kinds, so inputs point backwards and constructions can
        // form no circle. An input that is no text becomes an empty name, which readFeature never
        // lets in.
        if (kind == m_kinds.constEnd())
            return fail(m_where +
                        QString("\"%1\" is not a feature defined before it").arg(source.left(16)));
        if (seen.contains(source))
            return fail(m_where + QString("\"%1\" is named twice").arg(source));
        seen.insert(source);
        feature.inputs.append(source);
        // Kept in the order of the inputs, one kind for each, for inputsMake to judge number and
        // kinds together.
        kinds.push_back(*kind);
    }
    if (!inputsMake(feature.kind, kinds))
        return fail(
            m_where +
            QString("%1 do not make %2").arg(feature.inputs.join(", "), aKind(feature.kind)));
    return true;
}

bool PlanReader::readTolerances(const QJsonObject& object, FeatureDefinition& feature) {
    if (!object.contains("tolerances"))
        return true;
    QJsonValue tolerances;
    if (!take(object, "tolerances", QJsonValue::Object, tolerances))
        return false;
    const QJsonObject all = tolerances.toObject();
    for (auto entry = all.begin(); entry != all.end(); ++entry) {
        const std::optional<Quantity> quantity = quantityNamed(entry.key());
        // A known quantity is not enough: the feature's kind must have it as well.
        if (!quantity || !hasQuantity(feature.kind, *quantity))
            return fail(m_where + QString("%1 has no value \"%2\" to tolerate")
                                      .arg(aKind(feature.kind), entry.key()));
        // The longer prefix serves this one entry. It is put back after success, or the next
        // tolerance's messages would carry this one's name too; after a fault nothing more is
        // read, so it may stay.
        const QString where = m_where;
        m_where += QString("tolerance \"%1\": ").arg(entry.key());
        QJsonValue nominal, upper, lower;
        if (!entry.value().isObject())
            return fail(m_where + "it is not an object");
        const QJsonObject limits = entry.value().toObject();
        if (!take(limits, "nominal", QJsonValue::Double, nominal) ||
            !take(limits, "upper", QJsonValue::Double, upper) ||
            !take(limits, "lower", QJsonValue::Double, lower))
            return false;
        m_where = where;
        feature.tolerances[*quantity] = {nominal.toDouble(), upper.toDouble(), lower.toDouble()};
    }
    return true;
}

bool PlanReader::readDatum(const QJsonObject& root) {
    const QJsonValue datum = root.value("datum");
    // No key and null both mean that the plan has no datum; planToJson writes the null.
    if (datum.isUndefined() || datum.isNull())
        return true;
    m_where = QStringLiteral("datum: ");
    if (!datum.isObject())
        return fail(m_where + "it is neither an object nor null");
    QJsonValue line, origin;
    if (!take(datum.toObject(), "line", QJsonValue::String, line) ||
        !take(datum.toObject(), "origin", QJsonValue::String, origin))
        return false;
    // All features are in m_kinds by now, so the datum may name any of them, wherever it stands in
    // the list.
    const auto lineKind = m_kinds.constFind(line.toString());
    const auto originKind = m_kinds.constFind(origin.toString());
    if (lineKind == m_kinds.constEnd() || *lineKind != FeatureKind::Line)
        return fail(m_where +
                    QString("\"%1\" is not a line of the plan").arg(line.toString().left(16)));
    if (originKind == m_kinds.constEnd() || !isPointLike(*originKind))
        return fail(m_where + QString("\"%1\" is not a point, circle, intersection, midpoint or "
                                      "bolt circle of the plan")
                                  .arg(origin.toString().left(16)));
    m_plan.datum = Datum{line.toString(), origin.toString()};
    return true;
}

} // namespace

QByteArray planToJson(const Plan& plan) {
    QJsonArray features;
    for (const FeatureDefinition& feature : plan.features)
        features.append(featureObject(feature));
    // QJsonObject keeps its keys sorted, so the text does not follow the order given here, and the
    // reader must not depend on any order of keys.
    QJsonObject root{{"format", formatName},
                     {"version", planFormatVersion},
                     {"plane", QJsonArray{QString(axisNames[plan.plane.first]),
                                          QString(axisNames[plan.plane.second])}},
                     {"features", features}};
    root.insert("datum", plan.datum ? QJsonValue(QJsonObject{{"line", plan.datum->line},
                                                             {"origin", plan.datum->origin}})
                                    : QJsonValue(QJsonValue::Null));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

PlanReading planFromJson(const QByteArray& json) {
    // Runs ahead of the parser, so that a text with too many values costs no tree in memory. The
    // scan stops one value past the limit, which is why the message can say only "more than".
    const JsonScan scan = scanJson(json, PlanLimits::jsonValues);
    if (scan.values > PlanLimits::jsonValues)
        return {std::nullopt, QString("more than %1 values: far larger than a plan may be")
                                  .arg(PlanLimits::jsonValues)};
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return {std::nullopt, QString("not JSON: %1 at byte %2")
                                  .arg(parseError.errorString())
                                  .arg(parseError.offset)};
    // Judged only once the parser has accepted the text, since the scan's findings mean nothing
    // for what is not JSON. It cannot be left to the reader: the parsed object holds each key just
    // once.
    if (scan.repeatedKey)
        return {
            std::nullopt,
            QString("the key \"%1\" appears twice in one object").arg(scan.repeatedKey->left(16))};
    // A list at the top has no keys at all, so it gets the message that readHeader gives for a
    // missing "format".
    if (!document.isObject())
        return {std::nullopt, "not a Kelvot plan: it has no \"format\" key"};
    PlanReader reader;
    std::optional<Plan> plan = reader.read(document.object());
    // The error is empty when the plan was read.
    return {std::move(plan), reader.error};
}

FileWrite savePlanFile(const QString& path, const Plan& plan) {
    return writeFileSafely(path, planToJson(plan));
}

PlanReading readPlanFile(const QString& path) {
    QFile file(path);
    QString problem;
    if (!openRegularFile(file, &problem))
        return {std::nullopt, QString("cannot open %1: %2").arg(path, problem)};
    // What is read counts, not the size the file gives: a byte beyond the
    // limit tells a file too large.
    constexpr qint64 most = PlanLimits::fileBytes + 1;
    // The extra byte lets a file of the size it gives be read without growing the buffer: 1000
    // bytes get 1001, and the next read finds the end. It also makes the buffer at least one byte
    // long, which the doubling below needs.
    QByteArray json(std::min(file.size() + 1, most), Qt::Uninitialized);
    qsizetype size = 0;
    // The first value of `read` only lets the loop begin; each pass replaces it before it is added
    // to `size`. The loop ends when a read gives nothing or when the byte beyond the limit has
    // come.
    for (qint64 read = 1; read > 0 && size < most; size += read) {
        // Full, so the file holds more than it said. One that gives its size as 0 but holds 5
        // bytes goes through buffers of 1, 2, 4 and 8.
        if (size == json.size())
            json.resize(std::min(2 * size, most));
        // A failed read gives -1; taken as 0 it ends the loop without spoiling `size`, and the
        // file's error, checked next, tells it from the end of the file.
        read = std::max<qint64>(0, file.read(json.data() + size, json.size() - size));
    }
    if (file.error() != QFile::NoError)
        return {std::nullopt, QString("cannot read %1: %2").arg(path, file.errorString())};
    if (size > PlanLimits::fileBytes)
        return {std::nullopt, QString("%1 is far too large for a plan").arg(path)};
    // Cuts off the part of the buffer that no read filled, which would otherwise be parsed as
    // text.
    json.truncate(size);
    return planFromJson(json);
}
