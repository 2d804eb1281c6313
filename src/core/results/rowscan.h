#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

class ResultDatabase;
struct sqlite3;
struct sqlite3_stmt;

// One row of a scanned query, read column by column; a text is valid
// during the call that was given the row.
class ScannedRow {
  public:
    virtual ~ScannedRow() = default;
    virtual qint64 integer(int column) const = 0;
    virtual std::optional<double> number(int column) const = 0;
    virtual QByteArrayView text(int column) const = 0;
};

// The row a SQLite statement stands on.
class SqliteRow : public ScannedRow {
  public:
    explicit SqliteRow(sqlite3_stmt* statement) : m_statement(statement) {}

    qint64 integer(int column) const override;
    std::optional<double> number(int column) const override;
    QByteArrayView text(int column) const override;

  private:
    sqlite3_stmt* m_statement;
};

// Runs `sql` with `values` bound in order and calls `take` for each row of
// its result until it returns false. A SQLite store is read through SQLite
// itself: an export reads millions of rows, and Qt's values of each row cost
// several times what SQLite's own reading does. False with the database's
// problem when the reading failed.
bool scanRows(ResultDatabase& database, const QString& sql, const QVariantList& values,
              const std::function<bool(const ScannedRow&)>& take);

// SQLite's own connection under a SQLite store's; null for any other store.
sqlite3* sqliteHandle(ResultDatabase& database);
