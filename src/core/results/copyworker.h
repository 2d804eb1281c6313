#pragma once

#include "core/results/serveraddress.h"

#include <QObject>
#include <QTimer>

#include <QUuid>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class ResultDatabase;

// The copying of queued parts to the server, on the copier's thread: each
// batch of parts is one transaction on the server, and leaves the station's
// queue in one transaction once the server has committed it.
class CopyWorker : public QObject {
    Q_OBJECT
  public:
    CopyWorker(QString stationPath, ServerAddress server, std::chrono::milliseconds retry);
    ~CopyWorker() override;

    // Copies until the queue is empty or the server fails; then tries again
    // after the retry time.
    void copy();

  signals:
    void waitingChanged(int count);
    void problemChanged(const QString& problem);

  private:
    struct QueuedPart {
        qint64 id;
        QUuid uuid;
    };

    bool openStation();
    bool openServer();
    std::optional<int> countWaiting();
    bool copyBatch(bool& more);
    // Takes the parts the server committed out of the station's queue.
    bool dequeue(const std::vector<QueuedPart>& batch);
    // Keeps the database's problem as the reason of this try; false.
    bool fail(const ResultDatabase& database);
    void setProblem(const QString& problem);

    QString m_stationPath;
    ServerAddress m_server;
    QTimer m_retry;
    std::unique_ptr<ResultDatabase> m_station;
    std::unique_ptr<ResultDatabase> m_target;
    QString m_failure;
    QString m_problem;
};
