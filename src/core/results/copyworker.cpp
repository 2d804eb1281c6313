/*
 * Copies queued parts from the station's database to the server. copy() opens the station, then
 * the server, and repeats copyBatch() until a batch comes up short. Parts leave server_queue only
 * after the server's commit, so a failure in between sends them again rather than losing them. A
 * step that fails keeps its reason through fail(); copy() then reports it, drops both connections
 * and starts the retry timer.
 */
#include "core/results/copyworker.h"

#include "core/results/partstore.h"
#include "core/results/resultdatabase.h"
#include "core/results/resultschema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <vector>

namespace {

// Parts a server transaction takes at most: few commits for a long queue,
// little to do again when one fails.
constexpr int batchSize = 100;

} // namespace

// As a child of the worker, the timer moves along with it in moveToThread().
CopyWorker::CopyWorker(QString stationPath, ServerAddress server, std::chrono::milliseconds retry)
    : m_stationPath(std::move(stationPath)), m_server(std::move(server)), m_retry(this) {
    m_retry.setSingleShot(true);
    m_retry.setInterval(retry);
    connect(&m_retry, &QTimer::timeout, this, &CopyWorker::copy);
}

CopyWorker::~CopyWorker() = default;

void CopyWorker::copy() {
    m_retry.stop();
    bool more = true;
    while (more) {
        // Asked between batches only, so a batch under way is finished before the work stops.
        if (QThread::currentThread()->isInterruptionRequested())
            return;
        if (!openStation() || (m_station && (!openServer() || !copyBatch(more)))) {
            // Both are connected afresh at the next try.
            setProblem(m_failure);
            m_target.reset();
            m_station.reset();
            m_retry.start();
            return;
        }
        // Without a station store m_station is null, and the loop ends with no retry pending; a
        // later call of copy() looks again.
        more = more && m_station;
    }
    setProblem(QString());
}

bool CopyWorker::fail(const ResultDatabase& database) {
    m_failure = database.problem();
    return false;
}

// The station's store is made by its writer with the first part; until then
// there is nothing to copy and no connection is kept.
bool CopyWorker::openStation() {
    if (m_station)
        return true;
    m_station = std::make_unique<ResultDatabase>(m_stationPath);
    const std::optional<int> version =
        m_station->open() ? schemaVersion(*m_station) : std::optional<int>();
    if (!version)
        return fail(*m_station);
    if (*version == 0) {
        m_station.reset();
        emit waitingChanged(0);
        return true;
    }
    // countWaiting() is tested for having a value, so an empty queue with its count of 0 still
    // passes.
    return (checkSchema(*m_station) && countWaiting()) || fail(*m_station);
}

bool CopyWorker::openServer() {
    if (m_target)
        return true;
    m_target = std::make_unique<ResultDatabase>(m_server);
    return (m_target->open() && checkSchema(*m_target)) || fail(*m_target);
}

std::optional<int> CopyWorker::countWaiting() {
    QSqlQuery query(m_station->db());
    if (!execute(query, "SELECT COUNT(*) FROM server_queue") || !query.next()) {
        m_station->fail(query);
        return std::nullopt;
    }
    const int count = query.value(0).toInt();
    emit waitingChanged(count);
    return count;
}

bool CopyWorker::copyBatch(bool& more) {
    QSqlQuery queue(m_station->db());
    queue.setForwardOnly(true);
    if (!execute(queue,
                 "SELECT q.part_id, p.uuid FROM server_queue q JOIN part p ON p.id = q.part_id "
                 "ORDER BY q.part_id LIMIT ?",
                 {batchSize}))
        return m_station->fail(queue) || fail(*m_station);
    std::vector<QueuedPart> batch;
    while (queue.next())
        batch.push_back(
            {queue.value(0).toLongLong(), QUuid::fromString(queue.value(1).toString())});
    queue.finish();
    // With 250 parts queued the batches are 100, 100 and 50, and the third ends the loop; with 200
    // an empty third one does.
    more = batch.size() == batchSize;
    if (batch.empty())
        return true;

    QSqlDatabase& server = m_target->db();
    if (!server.transaction())
        return m_target->fail(server.lastError()) || fail(*m_target);
    PartWriter writer(*m_target);
    for (const QueuedPart& queued : batch) {
        const std::optional<PartRecord> part = readPart(*m_station, queued.uuid);
        if (!part || writer.insert(*part) == PartWriter::Outcome::Failed) {
            server.rollback();
            // The reason comes from the database whose step failed: the station when the part
            // could not be read, else the server.
            return fail(part ? *m_target : *m_station);
        }
    }
    if (!server.commit())
        return m_target->fail(server.lastError()) || fail(*m_target);
    // If this fails, the server already holds the batch and the next try inserts it again, so
    // insert() must not answer Failed for a part it finds there.
    return dequeue(batch) || fail(*m_station);
}

bool CopyWorker::dequeue(const std::vector<QueuedPart>& batch) {
    QSqlDatabase& station = m_station->db();
    QSqlQuery done(station);
    if (!station.transaction() || !done.prepare("DELETE FROM server_queue WHERE part_id = ?"))
        return m_station->fail(done);
    for (const QueuedPart& queued : batch) {
        done.bindValue(0, queued.id);
        if (!done.exec()) {
            station.rollback();
            return m_station->fail(done);
        }
    }
    if (!station.commit())
        return m_station->fail(station.lastError());
    return countWaiting().has_value();
}

void CopyWorker::setProblem(const QString& problem) {
    // A retry that fails for the same reason as the last one emits nothing.
    if (problem == m_problem)
        return;
    m_problem = problem;
    emit problemChanged(problem);
}
