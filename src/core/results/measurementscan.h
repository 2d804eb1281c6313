#pragma once

#include <QByteArrayView>

#include <functional>
#include <optional>

class ResultDatabase;
struct FilterClause;

// One row of the measurement table as the export reads it.
struct MeasurementRow {
    qint64 part = 0;
    qint64 position = 0;
    std::optional<double> measured;
    std::optional<double> deviation;
    QByteArrayView verdict; // valid during the call
};

// Calls `take` for each measurement of the parts the clause chooses (over
// `part p` joined with `plan_version v`), by part in the order the store
// received them and by position, until it returns false. A SQLite store is
// read through SQLite itself: an export reads millions of rows, and Qt's
// values of each row cost several times what SQLite's own reading does.
// False with the database's problem when the reading failed.
bool scanMeasurements(ResultDatabase& database, const FilterClause& clause,
                      const std::function<bool(const MeasurementRow&)>& take);
