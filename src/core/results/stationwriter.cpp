/*
 * Takes parts from other threads through a locked queue and writes them to the station's store one
 * by one. Each part goes first into its pending file, then into the store together with its server
 * queue entry, and only then is the pending file removed. A part whose store write fails thus
 * still has its pending file.
 */
#include "core/results/stationwriter.h"

#include "core/results/partstore.h"
#include "core/results/resultdatabase.h"
#include "core/results/resultschema.h"

#include <QSqlError>
#include <QSqlQuery>

bool writeStationPart(ResultDatabase& database, const PartRecord& part) {
    QSqlDatabase& db = database.db();
    if (!db.transaction())
        return database.fail(db.lastError());
    PartWriter writer(database);
    qint64 id = 0;
    const PartWriter::Outcome outcome = writer.insert(part, &id);
    bool written = outcome != PartWriter::Outcome::Failed;
    // Only a newly inserted part is queued for the server. For one already in the store the
    // transaction commits without a second queue entry, and the result is still true.
    if (outcome == PartWriter::Outcome::Inserted) {
        QSqlQuery queue(db);
        written = execute(queue, "INSERT INTO server_queue (part_id) VALUES (?)", {id}) ||
                  database.fail(queue);
    }
    if (written && db.commit())
        return true;
    if (written)
        database.fail(db.lastError());
    db.rollback();
    return false;
}

StationWriter::StationWriter(QString path, PendingParts pending)
    : m_path(std::move(path)), m_pending(std::move(pending)) {}

StationWriter::~StationWriter() = default;

bool StationWriter::open() {
    // An existing object counts as open and migrated, which holds because write() drops it after a
    // failure.
    if (m_database)
        return true;
    m_database = std::make_unique<ResultDatabase>(m_path);
    return m_database->open() && migrateSchema(*m_database);
}

void StationWriter::hand(PartRecord part) {
    const std::lock_guard lock(m_handedLock);
    m_handed.push_back(std::move(part));
}

void StationWriter::writeHanded() {
    std::unique_lock lock(m_handedLock);
    while (!m_handed.empty()) {
        const PartRecord part = std::move(m_handed.front());
        m_handed.pop_front();
        // Released during the write so that hand() never waits for the disk; taken again before
        // the queue is looked at.
        lock.unlock();
        write(part);
        lock.lock();
    }
}

void StationWriter::write(const PartRecord& part) {
    if (const std::optional<QString> problem = m_pending.keep(part)) {
        emit notKept(part.uuid, *problem);
        return;
    }
    emit kept(part.uuid);
    if (!open() || !writeStationPart(*m_database, part)) {
        // Read before the reset below destroys the database that holds it. The pointer is set even
        // when open() failed, since open() creates the object first.
        const QString problem = m_database->problem();
        // Connected afresh for the next part: the disk may have room again.
        m_database.reset();
        emit written(part.uuid, problem);
        return;
    }
    m_pending.remove(part.uuid);
    emit written(part.uuid, QString());
}
