/*
 * Connects the caller's thread with a writer on a thread of its own and, once a server is set,
 * with a copier. record() hands a part over and returns; the writer's signals come back to this
 * object's thread and go out as its own. Only a part reported as written is announced to the
 * copier. The destructor lets the writer finish its queue before its thread ends.
 */
#include "core/results/resultsstation.h"

#include "core/common/product.h"
#include "core/results/resultdatabase.h"
#include "core/results/resultschema.h"
#include "core/results/servercopier.h"
#include "core/results/stationwriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>

StationPaths defaultStationPaths() {
    const QDir data(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + '/' +
                    Product::name);
    return {data.filePath("results.sqlite"), data.filePath("pending")};
}

// The writer gets no parent, since Qt does not move an object with a parent to another thread.
// m_paths must be declared before m_pending and m_writer, which are built from it.
ResultsStation::ResultsStation(StationPaths paths, QObject* parent)
    : QObject(parent), m_paths(std::move(paths)), m_pending(m_paths.pending),
      m_thread(new QThread(this)), m_writer(new StationWriter(m_paths.store, m_pending)) {
    m_thread->setObjectName("kelvot-station");
    m_writer->moveToThread(m_thread);
    // The writer belongs to that thread, so its deletion is tied to the thread's end instead of
    // being done from here.
    connect(m_thread, &QThread::finished, m_writer, &QObject::deleteLater);
    // Sender and receiver live on different threads, so these connections are queued, and the
    // signals and `written` run on this object's thread.
    connect(m_writer, &StationWriter::kept, this, &ResultsStation::partKept);
    connect(m_writer, &StationWriter::notKept, this, &ResultsStation::partNotKept);
    connect(m_writer, &StationWriter::written, this, &ResultsStation::written);
    m_thread->start();
}

ResultsStation::~ResultsStation() {
    m_copier.reset();
    // Queued behind the parts handed over, so they are all written first.
    QMetaObject::invokeMethod(m_writer, [thread = m_thread] { thread->quit(); });
    // wait() handles no events of this thread, so what the writer signals meanwhile is dropped
    // along with this object.
    m_thread->wait();
}

// The part goes over under the writer's own lock, and the call to write it
// is queued by name: a part carried inside a queued call would cross the
// threads inside Qt's event queue, where thread checkers cannot follow it.
void ResultsStation::record(const PartRecord& part) {
    // Handed over before the call is queued, so the part is there when writeHanded runs.
    m_writer->hand(part);
    QMetaObject::invokeMethod(m_writer, "writeHanded", Qt::QueuedConnection);
}

std::vector<PartRecord> ResultsStation::pendingParts() {
    std::vector<PartRecord> parts = m_pending.all();
    if (parts.empty() || !QFileInfo::exists(m_paths.store))
        return parts;
    ResultDatabase database(m_paths.store);
    // A store that cannot be opened or read, or has another version, cannot be asked about its
    // parts, so they all stay pending. An unreadable version counts as 0, which differs from
    // version 1.
    if (!database.open() || schemaVersion(database).value_or(0) != resultSchemaVersion)
        return parts;
    QSqlQuery query(database.db());
    std::erase_if(parts, [&](const PartRecord& part) {
        // A failed query counts as not stored: the part is offered again rather than lost.
        const bool stored = execute(query, "SELECT 1 FROM part WHERE uuid = ?",
                                    {part.uuid.toString(QUuid::WithoutBraces)}) &&
                            query.next();
        query.finish();
        if (stored)
            m_pending.remove(part.uuid);
        return stored;
    });
    return parts;
}

void ResultsStation::forget(const QUuid& uuid) {
    m_pending.remove(uuid);
}

void ResultsStation::setServer(const std::optional<ServerAddress>& server,
                               std::chrono::milliseconds retry) {
    // Taken before the old copier goes, so a signal follows only a real change: 3 parts waiting
    // and then no server gives one signal with 0.
    const int waitingBefore = waitingForServer();
    const QString problemBefore = serverProblem();
    m_copier.reset();
    if (server) {
        m_copier = std::make_unique<ServerCopier>(m_paths.store, *server, retry);
        connect(m_copier.get(), &ServerCopier::waitingChanged, this,
                &ResultsStation::waitingForServerChanged);
        connect(m_copier.get(), &ServerCopier::problemChanged, this,
                &ResultsStation::serverProblemChanged);
    }
    if (waitingForServer() != waitingBefore)
        emit waitingForServerChanged(waitingForServer());
    if (serverProblem() != problemBefore)
        emit serverProblemChanged(serverProblem());
}

int ResultsStation::waitingForServer() const {
    // A negative count from the copier is shown as 0.
    return m_copier ? std::max(m_copier->waiting(), 0) : 0;
}

QString ResultsStation::serverProblem() const {
    return m_copier ? m_copier->problem() : QString();
}

void ResultsStation::written(const QUuid& uuid, const QString& problem) {
    if (!problem.isEmpty()) {
        emit recordingFailed(uuid, problem);
        return;
    }
    emit partRecorded(uuid);
    if (m_copier)
        m_copier->partQueued();
}
