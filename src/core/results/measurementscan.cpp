/*
 * Reads the measurements a filter chooses and hands them one by one to a callback. Both ways of
 * reading run the same statement: scanSqlite() steps the driver's own sqlite3 handle, and
 * scanQuery() goes through QSqlQuery where there is no such handle. Each refills a single
 * MeasurementRow, so a callback that keeps a verdict has to copy its bytes. A callback that
 * returns false ends the scan, which still counts as success.
 */
#include "core/results/measurementscan.h"

#include "core/results/partquery.h"
#include "core/results/resultdatabase.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace {

QString scanStatement(const FilterClause& clause) {
    // The filter's conditions name p and v, which the outer statement lacks, so they go into a
    // subquery; without conditions the whole table is read.
    const QString chosen = clause.sql.isEmpty()
                               ? QString()
                               : " WHERE m.part_id IN (SELECT p.id FROM part p JOIN plan_version v "
                                 "ON v.id = p.plan_version_id" +
                                     clause.sql + ')';
    return "SELECT m.part_id, m.position, m.measured, m.deviation, m.verdict FROM measurement m" +
           chosen + " ORDER BY m.part_id, m.position";
}

std::optional<double> sqliteNumber(sqlite3_stmt* statement, int column) {
    // sqlite3_column_double() gives 0.0 for NULL, so the type is asked first to tell no value from
    // a measured zero.
    if (sqlite3_column_type(statement, column) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_double(statement, column);
}

bool scanSqlite(ResultDatabase& database, sqlite3* handle, const FilterClause& clause,
                const std::function<bool(const MeasurementRow&)>& take) {
    sqlite3_stmt* statement = nullptr;
    const QByteArray sql = scanStatement(clause).toUtf8();
    if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement, nullptr) !=
        SQLITE_OK)
        return database.fail(QString::fromUtf8(sqlite3_errmsg(handle)));
    for (int i = 0; i < clause.values.size(); ++i) {
        const QByteArray value = clause.values[i].toString().toUtf8();
        // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the bytes, since `value` is
        // gone after this pass.
        sqlite3_bind_text(statement, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    }
    MeasurementRow row;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        row.part = sqlite3_column_int64(statement, 0);
        row.position = sqlite3_column_int64(statement, 1);
        row.measured = sqliteNumber(statement, 2);
        row.deviation = sqliteNumber(statement, 3);
        row.verdict =
            QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(statement, 4)),
                           sqlite3_column_bytes(statement, 4));
        if (!take(row))
            break;
    }
    // A scan ended by `take` leaves step at SQLITE_ROW, a complete one at SQLITE_DONE; other codes
    // are errors.
    const bool read = step == SQLITE_ROW || step == SQLITE_DONE;
    if (!read)
        database.fail(QString::fromUtf8(sqlite3_errmsg(handle)));
    sqlite3_finalize(statement);
    return read;
}

std::optional<double> queryNumber(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

bool scanQuery(ResultDatabase& database, const FilterClause& clause,
               const std::function<bool(const MeasurementRow&)>& take) {
    QSqlQuery query(database.db());
    query.setForwardOnly(true);
    if (!execute(query, scanStatement(clause), clause.values))
        return database.fail(query);
    MeasurementRow row;
    while (query.next()) {
        row.part = query.value(0).toLongLong();
        row.position = query.value(1).toLongLong();
        row.measured = queryNumber(query.value(2));
        row.deviation = queryNumber(query.value(3));
        // Kept in a local because row.verdict only points to these bytes while `take` runs.
        const QByteArray verdict = query.value(4).toString().toUtf8();
        row.verdict = verdict;
        if (!take(row))
            return true;
    }
    // next() is false both after the last row and on an error; lastError() tells them apart.
    return !query.lastError().isValid() || database.fail(query);
}

} // namespace

bool scanMeasurements(ResultDatabase& database, const FilterClause& clause,
                      const std::function<bool(const MeasurementRow&)>& take) {
    // The driver keeps ownership of the handle, so it is not closed here. The type name is checked
    // because the cast below would not notice a different type.
    const QVariant handle = database.db().driver()->handle();
    if (database.backend() == ResultDatabase::Backend::SQLite && handle.isValid() &&
        qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return scanSqlite(database, *static_cast<sqlite3* const*>(handle.constData()), clause,
                          take);
    return scanQuery(database, clause, take);
}
