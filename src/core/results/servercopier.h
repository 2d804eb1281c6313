#pragma once

#include "core/results/serveraddress.h"

#include <QObject>
#include <QString>

#include <chrono>

class QThread;
class CopyWorker;

// Copies the parts in the station's queue to the shop's server, on a thread
// of its own, so that a server that is down or slow never holds up the
// caller. A part leaves the queue only once the server has committed it, and
// the server takes each part once (its UUID), so a copy cut short is simply
// made again. While the server cannot be reached it is tried again every
// `retry`.
class ServerCopier : public QObject {
    Q_OBJECT
  public:
    ServerCopier(const QString& stationPath, const ServerAddress& server,
                 std::chrono::milliseconds retry = std::chrono::seconds(10),
                 QObject* parent = nullptr);
    // Ends the thread once a statement under way returns (a connection
    // attempt waits at most serverConnectTimeoutSeconds).
    ~ServerCopier() override;

    // A part came into the queue.
    void partQueued();
    // The parts waiting for the server, as last counted; -1 before the first count.
    int waiting() const { return m_waiting; }
    // Why the server takes no parts now; empty while it does.
    const QString& problem() const { return m_problem; }

  signals:
    void waitingChanged(int count);
    void problemChanged(const QString& problem);

  private:
    QThread* m_thread;
    CopyWorker* m_worker;
    int m_waiting = -1;
    QString m_problem;
};
