/*
 * Writes a PartRecord into the tables of a results store and reads it back by UUID. PartWriter
 * prepares its fixed statements once; insert then finds or adds the plan version, adds the part,
 * and last its points and measurements, which need the new part's id. It neither begins nor ends a
 * transaction: the caller must hold one and roll it back on Failed, because rows written before
 * the failing statement are still in it. A measurement row holds only a position and results, so
 * readPart joins it to the plan's characteristics for names, units and limits.
 */
#include "core/results/partstore.h"

#include "core/results/resultdatabase.h"

#include <QSqlError>
#include <QStringList>

#include <algorithm>

namespace {

// Measurements one statement inserts at most: a part's few in one round trip
// to a server, and far below both back ends' limits of bound values.
constexpr std::size_t measurementRowsMax = 500;

// An absent number is bound as a null of type double, so the column gets NULL. A 0 would read back
// as a real measurement.
QVariant optionalNumber(const std::optional<double>& value) {
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<double>());
}

std::optional<double> numberFrom(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

// A text as bound: an empty one is an empty text, not NULL.
QString text(const QString& value) {
    return value.isNull() ? QString("") : value;
}

// Binds by position, the first value to the first question mark. A prepared query keeps its old
// bindings, so callers pass the full set of values on every run.
bool run(QSqlQuery& query, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    return query.exec();
}

} // namespace

QString storedTime(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// A text that does not parse gives an invalid time, not an error.
QDateTime timeFromStore(const QString& text) {
    return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
}

PartWriter::PartWriter(ResultDatabase& database)
    : m_database(database), m_insertPlan(database.db()), m_findPlan(database.db()),
      m_insertCharacteristic(database.db()), m_insertPart(database.db()),
      m_insertPoints(database.db()) {
    // The statements are prepared here, so the database must be open and its tables made before a
    // PartWriter is constructed. The chain stops at the first failure, which leaves m_prepared
    // false and makes every insert return Failed. DO NOTHING with RETURNING gives a row only when
    // one was added, which tells new from known without a constraint error; on PostgreSQL such an
    // error would spoil the whole transaction.
    m_prepared =
        prepare(m_insertPlan, "INSERT INTO plan_version (name, sha256, plan_text) VALUES (?, ?, ?) "
                              "ON CONFLICT (name, sha256) DO NOTHING RETURNING id") &&
        prepare(m_findPlan, "SELECT id FROM plan_version WHERE name = ? AND sha256 = ?") &&
        prepare(m_insertCharacteristic,
                "INSERT INTO characteristic (plan_version_id, position, feature, quantity, unit, "
                "nominal, upper_limit, lower_limit) VALUES (?, ?, ?, ?, ?, ?, ?, ?)") &&
        prepare(m_insertPart,
                "INSERT INTO part (uuid, plan_version_id, serial, station, operator_name, "
                "started_utc, finished_utc, verdict, out_count) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (uuid) DO NOTHING RETURNING id") &&
        prepare(m_insertPoints, "INSERT INTO part_points (part_id, points) VALUES (?, ?)");
}

bool PartWriter::prepare(QSqlQuery& query, const QString& statement) {
    return query.prepare(statement) || m_database.fail(query);
}

// Keeps one prepared statement per row count, so parts of the same size reuse it. A std::map
// leaves its elements in place when others are added, so the returned pointer stays good.
QSqlQuery* PartWriter::measurementInsert(int rows) {
    auto found = m_insertMeasurements.find(rows);
    if (found != m_insertMeasurements.end())
        return &found->second;
    // One group of six placeholders per row: 3 rows make 18 bound values. The order of the columns
    // must match the order in which insertMeasurements binds them.
    QStringList values(rows, "(?, ?, ?, ?, ?, ?)");
    QSqlQuery query(m_database.db());
    if (!prepare(query, "INSERT INTO measurement (part_id, position, measured, deviation, "
                        "verdict, reason) VALUES " +
                            values.join(", ")))
        return nullptr;
    return &m_insertMeasurements.emplace(rows, std::move(query)).first->second;
}

bool PartWriter::insertMeasurements(qint64 partId, const PartRecord& part) {
    const std::vector<Characteristic>& all = part.characteristics;
    // 1200 characteristics go in as 500, 500 and 200 rows, which takes two prepared statements. An
    // empty list runs none and succeeds.
    for (std::size_t first = 0; first < all.size(); first += measurementRowsMax) {
        const std::size_t rows = std::min(all.size() - first, measurementRowsMax);
        QSqlQuery* insert = measurementInsert(int(rows));
        if (!insert)
            return false;
        // Counts placeholders within this statement, while the stored position counts over the
        // whole part: the first row of the second statement binds from placeholder 0 but has
        // position 500.
        int value = 0;
        for (std::size_t i = first; i < first + rows; ++i) {
            const Characteristic& c = all[i];
            for (const QVariant& v : {QVariant(partId), QVariant(qint64(i)),
                                      optionalNumber(c.measured), optionalNumber(c.deviation),
                                      QVariant(verdictName(c.verdict)), QVariant(text(c.reason))})
                insert->bindValue(value++, v);
        }
        if (!insert->exec())
            return m_database.fail(*insert);
    }
    return true;
}

std::optional<qint64> PartWriter::planVersionId(const PartRecord& part) {
    const PlanVersion& plan = part.plan;
    if (!run(m_insertPlan,
             {text(plan.name), QString::fromLatin1(plan.sha256), QString::fromUtf8(plan.text)})) {
        m_database.fail(m_insertPlan);
        return std::nullopt;
    }
    // A row means this call added the plan version, so its characteristics have to follow. Without
    // a row the version was there already, and its id is looked up by name and hash below.
    if (m_insertPlan.next()) {
        // Read before finish(), which drops the row and frees the statement for its next run.
        const qint64 id = m_insertPlan.value(0).toLongLong();
        m_insertPlan.finish();
        if (!insertCharacteristics(id, part))
            return std::nullopt;
        return id;
    }
    if (!run(m_findPlan, {text(plan.name), QString::fromLatin1(plan.sha256)}) ||
        !m_findPlan.next()) {
        m_database.fail(m_findPlan);
        return std::nullopt;
    }
    const qint64 id = m_findPlan.value(0).toLongLong();
    m_findPlan.finish();
    return id;
}

bool PartWriter::insertCharacteristics(qint64 planVersionId, const PartRecord& part) {
    // The position must count as in insertMeasurements, since readPart joins on it. A
    // characteristic without a tolerance gets NULL for all three limits.
    for (std::size_t i = 0; i < part.characteristics.size(); ++i) {
        const Characteristic& c = part.characteristics[i];
        const std::optional<Tolerance>& t = c.tolerance;
        if (!run(m_insertCharacteristic,
                 {planVersionId, qint64(i), text(c.feature), text(c.quantity), text(c.unit),
                  optionalNumber(t ? std::optional(t->nominal) : std::nullopt),
                  optionalNumber(t ? std::optional(t->upper) : std::nullopt),
                  optionalNumber(t ? std::optional(t->lower) : std::nullopt)}))
            return m_database.fail(m_insertCharacteristic);
    }
    return true;
}

PartWriter::Outcome PartWriter::insert(const PartRecord& part, qint64* partId) {
    if (!m_prepared)
        return Outcome::Failed;
    const std::optional<qint64> planId = planVersionId(part);
    if (!planId)
        return Outcome::Failed;
    // The verdict and the OUT count are stored as columns of their own, but readPart does not read
    // them: the record works them out again from its characteristics.
    if (!run(m_insertPart,
             {part.uuid.toString(QUuid::WithoutBraces), *planId, text(part.serial),
              text(part.station), text(part.operatorName), storedTime(part.started),
              storedTime(part.finished), partVerdictName(part.verdict()), part.outCount()})) {
        m_database.fail(m_insertPart);
        return Outcome::Failed;
    }
    // No row means the UUID is already stored. Stopping here keeps a part that is offered a second
    // time from getting its points and measurements twice.
    if (!m_insertPart.next())
        return Outcome::AlreadyThere;
    const qint64 id = m_insertPart.value(0).toLongLong();
    m_insertPart.finish();
    // Latin-1 turns each byte into one character, and toLatin1() in readPart turns it back, so the
    // point lines are not reinterpreted on the way.
    if (!run(m_insertPoints, {id, QString::fromLatin1(part.points)})) {
        m_database.fail(m_insertPoints);
        return Outcome::Failed;
    }
    if (!insertMeasurements(id, part))
        return Outcome::Failed;
    // Set only when everything has been written; with the other outcomes the caller's variable
    // keeps its value.
    if (partId)
        *partId = id;
    return Outcome::Inserted;
}

std::optional<PartRecord> readPart(ResultDatabase& database, const QUuid& uuid) {
    QSqlQuery query(database.db());
    if (!execute(query,
                 "SELECT p.id, p.serial, p.station, p.operator_name, p.started_utc, "
                 "p.finished_utc, t.points, v.name, v.plan_text, p.plan_version_id "
                 "FROM part p JOIN plan_version v ON v.id = p.plan_version_id "
                 "JOIN part_points t ON t.part_id = p.id WHERE p.uuid = ?",
                 {uuid.toString(QUuid::WithoutBraces)})) {
        database.fail(query);
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    PartRecord part;
    part.uuid = uuid;
    const qint64 id = query.value(0).toLongLong();
    part.serial = query.value(1).toString();
    part.station = query.value(2).toString();
    part.operatorName = query.value(3).toString();
    part.started = timeFromStore(query.value(4).toString());
    part.finished = timeFromStore(query.value(5).toString());
    part.points = query.value(6).toString().toLatin1();
    // The hash is worked out again from the stored text, so the plan compares equal to the
    // recorded one only if its text comes back byte for byte.
    part.plan = planVersion(query.value(7).toString(), query.value(8).toString().toUtf8());
    const qint64 planId = query.value(9).toLongLong();

    // Running the query again discards its first result, so the part's fields and both ids had to
    // be copied out before this.
    if (!execute(query,
                 "SELECT c.feature, c.quantity, c.unit, c.nominal, c.upper_limit, c.lower_limit, "
                 "m.measured, m.deviation, m.verdict, m.reason FROM measurement m "
                 "JOIN characteristic c ON c.plan_version_id = ? AND c.position = m.position "
                 "WHERE m.part_id = ? ORDER BY m.position",
                 {planId, id})) {
        database.fail(query);
        return std::nullopt;
    }
    while (query.next()) {
        Characteristic c;
        c.feature = query.value(0).toString();
        c.quantity = query.value(1).toString();
        c.unit = query.value(2).toString();
        // The nominal alone decides whether there is a tolerance; the limits are written together
        // with it.
        if (!query.value(3).isNull())
            c.tolerance = Tolerance{query.value(3).toDouble(), query.value(4).toDouble(),
                                    query.value(5).toDouble()};
        c.measured = numberFrom(query.value(6));
        c.deviation = numberFrom(query.value(7));
        // An unknown word becomes NotMeasured, so it cannot pass as a good value.
        c.verdict = verdictNamed(query.value(8).toString()).value_or(Verdict::NotMeasured);
        c.reason = query.value(9).toString();
        part.characteristics.push_back(std::move(c));
    }
    return part;
}
