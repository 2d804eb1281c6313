#pragma once

#include "core/results/partrecord.h"

#include <QSqlQuery>

#include <map>
#include <optional>

class ResultDatabase;

// The SQL of one part's record, the same for both back ends.

// Writes parts in the caller's transaction: a plan version with its
// characteristics when the store lacks it, the part and one measurement per
// characteristic. Every text goes in as a bound value.
class PartWriter {
  public:
    explicit PartWriter(ResultDatabase& database);

    enum class Outcome { Inserted, AlreadyThere, Failed };
    // AlreadyThere, writing nothing, when the store has a part of this UUID;
    // Failed with the database's problem. `partId` is the new part's id.
    Outcome insert(const PartRecord& part, qint64* partId = nullptr);

  private:
    bool prepare(QSqlQuery& query, const QString& statement);
    std::optional<qint64> planVersionId(const PartRecord& part);
    bool insertCharacteristics(qint64 planVersionId, const PartRecord& part);
    // The statement that inserts this many measurements, prepared once.
    QSqlQuery* measurementInsert(int rows);
    bool insertMeasurements(qint64 partId, const PartRecord& part);

    ResultDatabase& m_database;
    QSqlQuery m_insertPlan;
    QSqlQuery m_findPlan;
    QSqlQuery m_insertCharacteristic;
    QSqlQuery m_insertPart;
    QSqlQuery m_insertPoints;
    std::map<int, QSqlQuery> m_insertMeasurements;
    bool m_prepared = false;
};

// The part of this UUID as it was recorded; nothing when the store has none
// or cannot be read (the database's problem then says why).
std::optional<PartRecord> readPart(ResultDatabase& database, const QUuid& uuid);

// Times as the store keeps them: UTC to the millisecond, "2026-05-04T07:30:00.000Z".
QString storedTime(const QDateTime& time);
QDateTime timeFromStore(const QString& text);
