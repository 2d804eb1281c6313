/*
 * Runs a query and shows each row to a callback through one interface, whether the rows come from
 * SQLite's C functions or from Qt. scanRows asks sqliteHandle for the native connection and takes
 * the Qt way when there is none. Either way a single row object serves the whole scan and reads
 * wherever the statement stands, so the callback must take what it needs before it returns. A
 * failure is left in the database's problem.
 */
#include "core/results/rowscan.h"

#include "core/results/resultdatabase.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <vector>

// A NULL reads as 0 here, and in QueryRow too, so the caller cannot tell it from a stored 0.
qint64 SqliteRow::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

// A column's value found once and then asked of, where each sqlite3_column_
// call finds it again. SQLite leaves such a value unguarded by the
// connection's lock, which is safe while one thread reads the connection, as
// every connection here is.
std::optional<double> SqliteRow::number(int column) const {
    sqlite3_value* value = sqlite3_column_value(m_statement, column);
    // Asked before the conversion, because sqlite3_value_double would turn a NULL into 0.0.
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_value_double(value);
}

QByteArrayView SqliteRow::text(int column) const {
    sqlite3_value* value = sqlite3_column_value(m_statement, column);
    // The text first, then its length, as SQLite asks.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    // For a NULL the pointer is null and the length 0, which makes an empty view.
    return QByteArrayView(bytes, sqlite3_value_bytes(value));
}

namespace {

bool scanSqlite(ResultDatabase& database, sqlite3* handle, const QString& sql,
                const QVariantList& values, const std::function<bool(const ScannedRow&)>& take) {
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr) !=
        SQLITE_OK)
        return database.fail(QString::fromUtf8(sqlite3_errmsg(handle)));
    for (int i = 0; i < values.size(); ++i) {
        // Every value is bound as text. SQLite numbers its parameters from 1, hence i + 1, and
        // SQLITE_TRANSIENT makes it copy the bytes, which are gone after this turn of the loop.
        const QByteArray value = values[i].toString().toUtf8();
        sqlite3_bind_text(statement, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    }
    const SqliteRow row(statement);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW)
        if (!take(row))
            break;
    // The step is still SQLITE_ROW when the callback stopped the scan, which is no failure;
    // SQLITE_DONE is the regular end.
    const bool read = step == SQLITE_ROW || step == SQLITE_DONE;
    if (!read)
        database.fail(QString::fromUtf8(sqlite3_errmsg(handle)));
    sqlite3_finalize(statement);
    return read;
}

// Holds the query by reference, so the query must outlive it and moves it along with each next().
class QueryRow : public ScannedRow {
  public:
    explicit QueryRow(const QSqlQuery& query) : m_query(query) {}

    qint64 integer(int column) const override { return m_query.value(column).toLongLong(); }
    std::optional<double> number(int column) const override {
        const QVariant value = m_query.value(column);
        return value.isNull() ? std::nullopt : std::optional(value.toDouble());
    }
    QByteArrayView text(int column) const override {
        // One slot per column, so reading one text leaves the view of another column valid:
        // text(12) makes 13 slots. Growing the vector moves the QByteArray objects, not the bytes
        // the views point to.
        if (std::size_t(column) >= m_texts.size())
            m_texts.resize(std::size_t(column) + 1);
        m_texts[std::size_t(column)] = m_query.value(column).toString().toUtf8();
        return m_texts[std::size_t(column)];
    }

  private:
    const QSqlQuery& m_query;
    mutable std::vector<QByteArray> m_texts; // each column's text, kept for the call
};

bool scanQuery(ResultDatabase& database, const QString& sql, const QVariantList& values,
               const std::function<bool(const ScannedRow&)>& take) {
    QSqlQuery query(database.db());
    // Lets the driver forget the rows already passed instead of keeping them for going back.
    query.setForwardOnly(true);
    if (!execute(query, sql, values))
        return database.fail(query);
    const QueryRow row(query);
    while (query.next())
        if (!take(row))
            return true;
    // next() is false at the end and on an error alike; only lastError() tells the two apart.
    return !query.lastError().isValid() || database.fail(query);
}

} // namespace

sqlite3* sqliteHandle(ResultDatabase& database) {
    const QVariant handle = database.db().driver()->handle();
    // The driver hands its connection out as a QVariant, so the type's name is compared before the
    // cast below trusts it.
    if (database.backend() != ResultDatabase::Backend::SQLite || !handle.isValid() ||
        qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // constData() points to the stored pointer, not to the connection, hence the cast to a pointer
    // to a pointer.
    return *static_cast<sqlite3* const*>(handle.constData());
}

bool scanRows(ResultDatabase& database, const QString& sql, const QVariantList& values,
              const std::function<bool(const ScannedRow&)>& take) {
    if (sqlite3* handle = sqliteHandle(database))
        return scanSqlite(database, handle, sql, values, take);
    return scanQuery(database, sql, values, take);
}
