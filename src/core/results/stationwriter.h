#pragma once

#include "core/results/partrecord.h"
#include "core/results/pendingparts.h"

#include <QObject>
#include <QString>

#include <deque>
#include <memory>
#include <mutex>

class ResultDatabase;

// Keeps each part in its pending file and writes it into the station's store
// on the station's thread, in one transaction with its place in the server's
// queue, and then lets its pending file go.
class StationWriter : public QObject {
    Q_OBJECT
  public:
    StationWriter(QString path, PendingParts pending);
    ~StationWriter() override;

    // Hands a part over from another thread; writeHanded() then writes the
    // parts handed over, in turn, on the writer's thread.
    void hand(PartRecord part);
    Q_INVOKABLE void writeHanded();

  signals:
    void kept(const QUuid& uuid);
    void notKept(const QUuid& uuid, const QString& problem);
    // An empty problem when the part is in the store.
    void written(const QUuid& uuid, const QString& problem);

  private:
    bool open();
    void write(const PartRecord& part);

    QString m_path;
    PendingParts m_pending;
    std::unique_ptr<ResultDatabase> m_database;
    std::mutex m_handedLock;
    std::deque<PartRecord> m_handed;
};

// Writes one part into an open station store in one transaction: true when
// it is there (also when it was before). False with the database's problem.
bool writeStationPart(ResultDatabase& database, const PartRecord& part);
