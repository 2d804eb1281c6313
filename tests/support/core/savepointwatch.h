#pragma once

#include "acquisitiontestaccess.h"

#include <QDeadlineTimer>
#include <QThread>

#include <atomic>

// Sees the acquisition thread hand on a save-key point, in the thread
// itself: a test can wait for it without running the event loop, so that
// the point is still on its way to the window.
class SavePointWatch {
  public:
    explicit SavePointWatch(Acquisition& acquisition)
        : m_connection(QObject::connect(
              AcquisitionTestAccess::thread(acquisition), &VexaThread::savePointsWaiting,
              AcquisitionTestAccess::thread(acquisition), [this] { m_seen = true; },
              Qt::DirectConnection)) {}
    ~SavePointWatch() { QObject::disconnect(m_connection); }
    SavePointWatch(const SavePointWatch&) = delete;
    SavePointWatch& operator=(const SavePointWatch&) = delete;

    // Waits for the thread's notice without handling any event; false when
    // none came before the deadline.
    bool waitWithoutEvents(int timeoutMs = 10000) const {
        const QDeadlineTimer deadline(timeoutMs);
        while (!m_seen) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(5);
        }
        return true;
    }

  private:
    std::atomic<bool> m_seen = false;
    QMetaObject::Connection m_connection;
};
