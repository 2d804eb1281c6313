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

// The results of this station. A part is first kept in its pending file on
// the caller's thread, then written into the station's store on the
// station's own thread in one transaction, and from there copied to the
// shop's server, when one is set, on a thread of the copier's own.
class ResultsStation : public QObject {
    Q_OBJECT
  public:
    explicit ResultsStation(StationPaths paths = defaultStationPaths(), QObject* parent = nullptr);
    // Waits until the parts handed over are written.
    ~ResultsStation() override;

    const StationPaths& paths() const { return m_paths; }

    // Keeps the part and has it written; partRecorded or recordingFailed
    // follows. The reason when the part could not even be kept: then
    // nothing of it is stored. A part the store already has counts as
    // recorded.
    std::optional<QString> record(const PartRecord& part);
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
