/*
 * Runs a CopyWorker on its own thread and mirrors what it reports. Requests reach the worker as
 * queued calls; its count and problem come back by signal to the thread this object lives in, so
 * m_waiting and m_problem need no lock.
 */
#include "core/results/servercopier.h"

#include "core/results/copyworker.h"

#include <QThread>

ServerCopier::ServerCopier(const QString& stationPath, const ServerAddress& server,
                           std::chrono::milliseconds retry, QObject* parent)
    : QObject(parent), m_thread(new QThread(this)),
      m_worker(new CopyWorker(stationPath, server, retry)) {
    m_thread->setObjectName("kelvot-server-copy");
    m_worker->moveToThread(m_thread);
    // The worker is created without a parent, because an object with one cannot move to another
    // thread; the end of the thread deletes it instead.
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &CopyWorker::waitingChanged, this, [this](int count) {
        if (count == m_waiting)
            return;
        m_waiting = count;
        emit waitingChanged(count);
    });
    connect(m_worker, &CopyWorker::problemChanged, this, [this](const QString& problem) {
        m_problem = problem;
        emit problemChanged(problem);
    });
    m_thread->start();
    partQueued();
}

ServerCopier::~ServerCopier() {
    m_thread->requestInterruption();
    m_thread->quit();
    m_thread->wait();
}

void ServerCopier::partQueued() {
    QMetaObject::invokeMethod(m_worker, &CopyWorker::copy, Qt::QueuedConnection);
}
