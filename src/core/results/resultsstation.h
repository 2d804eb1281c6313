#pragma once

#include "core/results/partrecord.h"
#include "core/results/pendingparts.h"
#include "core/results/serveraddress.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QThread;
class ServerCopier;
class StationWriter;

// Where the station keeps its results: the SQLite file and the folder of
// parts not yet in it.
struct StationPaths {
    QString store;
    QString pending;
};
// ~/.local/share/Kelvot/results.sqlite and .../pending (the user's data folder).
StationPaths defaultStationPaths();

// The results of this station. A part is handed to the station's own
// thread, which keeps it in its pending file, made durable, and then writes
// it into the station's store in one transaction; from there it is copied
// to the shop's server, when one is set, on a thread of the copier's own.
// The caller's thread touches no disk, so a slow disk never holds it up.
class ResultsStation : public QObject {
    Q_OBJECT
  public:
    explicit ResultsStation(StationPaths paths = defaultStationPaths(), QObject* parent = nullptr);
    // Waits until the parts handed over are written.
    ~ResultsStation() override;

    const StationPaths& paths() const { return m_paths; }

    // Has the part kept and written: partKept or partNotKept follows, and
    // after partKept, partRecorded or recordingFailed. Until partKept the
    // part is only in the caller's hands. A part the store already has
    // counts as recorded.
    void record(const PartRecord& part);
    // Parts an earlier run kept but did not write (it was killed, the disk
    // was full), oldest first: to be recorded again, or forgotten. Parts
    // that reached the store after all are forgotten here.
    std::vector<PartRecord> pendingParts();
    void forget(const QUuid& uuid);

    // The shop's server every part is copied to; none stops the copying.
    void setServer(const std::optional<ServerAddress>& server,
                   std::chrono::milliseconds retry = std::chrono::seconds(10));
    // The parts waiting for the server; 0 without a server.
    int waitingForServer() const;
    // Why the server takes no parts now; empty while it does.
    QString serverProblem() const;

  signals:
    // The part's pending file is on the disk: from now on it is recorded or
    // offered again by pendingParts(), whatever happens to the program.
    void partKept(const QUuid& uuid);
    // The pending file could not be written (the file and the reason):
    // nothing of the part is stored.
    void partNotKept(const QUuid& uuid, const QString& problem);
    void partRecorded(const QUuid& uuid);
    // `problem` names the store and the reason; the part stays pending.
    void recordingFailed(const QUuid& uuid, const QString& problem);
    void waitingForServerChanged(int count);
    void serverProblemChanged(const QString& problem);

  private:
    void written(const QUuid& uuid, const QString& problem);

    StationPaths m_paths;
    PendingParts m_pending;
    QThread* m_thread;
    StationWriter* m_writer;
    std::unique_ptr<ServerCopier> m_copier;
};
