/*
 * Keeps parts as compact JSON files in one folder until the caller removes them. keep() writes a
 * part through writeFileSafely, all() reads the files back through partFromJson, and remove()
 * finds the file by UUID alone. The writing and reading functions mirror each other key by key: a
 * key renamed on one side only comes back as empty. Times and the plan's hash go through
 * storedTime, timeFromStore and planVersion, the same functions the database code uses, so both
 * ways of reading give the same form.
 */
#include "core/results/pendingparts.h"

#include "core/common/safewrite.h"
#include "core/results/partstore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Used both to name the files and to find them again, so after a change all() no longer lists
// parts kept under the old suffix.
constexpr char suffix[] = ".kpart";

// An absent number becomes JSON null, which numberFrom reads as no value because null is not a
// double.
QJsonValue optionalNumber(const std::optional<double>& value) {
    return value ? QJsonValue(*value) : QJsonValue();
}

std::optional<double> numberFrom(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

QJsonObject characteristicObject(const Characteristic& c) {
    QJsonObject object{{"feature", c.feature},
                       {"quantity", c.quantity},
                       {"unit", c.unit},
                       {"measured", optionalNumber(c.measured)},
                       {"deviation", optionalNumber(c.deviation)},
                       {"verdict", verdictName(c.verdict)},
                       {"reason", c.reason}};
    // Without a tolerance the key is left out. The order nominal, upper, lower matters, since
    // characteristicFrom reads the array by index.
    if (c.tolerance)
        object.insert("tolerance",
                      QJsonArray{c.tolerance->nominal, c.tolerance->upper, c.tolerance->lower});
    return object;
}

Characteristic characteristicFrom(const QJsonObject& object) {
    Characteristic c;
    c.feature = object["feature"].toString();
    c.quantity = object["quantity"].toString();
    c.unit = object["unit"].toString();
    c.measured = numberFrom(object["measured"]);
    c.deviation = numberFrom(object["deviation"]);
    c.verdict = verdictNamed(object["verdict"].toString()).value_or(Verdict::NotMeasured);
    c.reason = object["reason"].toString();
    const QJsonArray tolerance = object["tolerance"].toArray();
    // A missing key gives an empty array, so only a full set of three numbers makes a tolerance.
    if (tolerance.size() == 3)
        c.tolerance =
            Tolerance{tolerance[0].toDouble(), tolerance[1].toDouble(), tolerance[2].toDouble()};
    return c;
}

} // namespace

// The plan's hash is not written, because partFromJson gets it from the plan text again.
QByteArray partToJson(const PartRecord& part) {
    QJsonArray characteristics;
    for (const Characteristic& c : part.characteristics)
        characteristics.append(characteristicObject(c));
    const QJsonObject object{{"uuid", part.uuid.toString(QUuid::WithoutBraces)},
                             {"plan", part.plan.name},
                             {"plan_text", QString::fromUtf8(part.plan.text)},
                             {"serial", part.serial},
                             {"station", part.station},
                             {"operator", part.operatorName},
                             {"started_utc", storedTime(part.started)},
                             {"finished_utc", storedTime(part.finished)},
                             {"characteristics", characteristics},
                             {"points", QString::fromLatin1(part.points)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<PartRecord> partFromJson(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonObject object = document.object();
    PartRecord part;
    part.uuid = QUuid::fromString(object["uuid"].toString());
    // Bytes that are not JSON give an empty object and so end here too. The UUID is the one field
    // required; others that are missing come back empty.
    if (part.uuid.isNull())
        return std::nullopt;
    part.plan = planVersion(object["plan"].toString(), object["plan_text"].toString().toUtf8());
    part.serial = object["serial"].toString();
    part.station = object["station"].toString();
    part.operatorName = object["operator"].toString();
    part.started = timeFromStore(object["started_utc"].toString());
    part.finished = timeFromStore(object["finished_utc"].toString());
    for (const QJsonValue& c : object["characteristics"].toArray())
        part.characteristics.push_back(characteristicFrom(c.toObject()));
    part.points = object["points"].toString().toLatin1();
    return part;
}

PendingParts::PendingParts(QString dir) : m_dir(std::move(dir)) {}

QString PendingParts::fileOf(const QUuid& uuid) const {
    return QDir(m_dir).filePath(uuid.toString(QUuid::WithoutBraces) + suffix);
}

std::optional<QString> PendingParts::keep(const PartRecord& part) const {
    // Also succeeds when the folder exists, so it can run before every write.
    if (!QDir().mkpath(m_dir))
        return QString("%1: the folder cannot be made").arg(m_dir);
    const QString path = fileOf(part.uuid);
    const FileWrite written = writeFileSafely(path, partToJson(part));
    if (!written)
        return QString("%1: %2").arg(path, written.problem);
    return std::nullopt;
}

// The outcome is not reported. A file that stays behind is listed by all() again, and PartWriter
// answers AlreadyThere for a part the store already has.
void PendingParts::remove(const QUuid& uuid) const {
    QFile::remove(fileOf(uuid));
}

std::vector<PartRecord> PendingParts::all() const {
    std::vector<PartRecord> parts;
    const QDir dir(m_dir);
    // A folder that has not been made yet gives an empty list.
    for (const QString& name : dir.entryList({QString("*") + suffix}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (std::optional<PartRecord> part = partFromJson(file.readAll()))
            parts.push_back(std::move(*part));
    }
    // The names are UUIDs, so the folder's own order says nothing about time. Parts finished in
    // the same millisecond come in no fixed order.
    std::sort(parts.begin(), parts.end(),
              [](const PartRecord& a, const PartRecord& b) { return a.finished < b.finished; });
    return parts;
}
