#pragma once

#include "acquisitiontestaccess.h"

#include <QDeadlineTimer>
#include <QThread>

#include <atomic>

// Sees the acquisition thread hand on a save-key point, in the thread
// itself: a test can wait for it without running the event loop, so that
// the point is still on its way to the window. One watch at a time.
class SavePointWatch {
  public:
    explicit SavePointWatch(Acquisition& acquisition) {
        s_seen = false;
        VexaThread* thread = AcquisitionTestAccess::thread(acquisition);
        m_connection = QObject::connect(
            thread, &VexaThread::savePointsWaiting, thread, [] { s_seen = true; },
            Qt::DirectConnection);
    }
    ~SavePointWatch() { QObject::disconnect(m_connection); }
    SavePointWatch(const SavePointWatch&) = delete;
    SavePointWatch& operator=(const SavePointWatch&) = delete;

    // Waits for the thread's notice without handling any event; false when
    // none came before the deadline.
    bool waitWithoutEvents(int timeoutMs = 10000) const {
        const QDeadlineTimer deadline(timeoutMs);
        while (!s_seen) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(5);
        }
        return true;
    }

  private:
    // Outside the watch, so that the thread reads nothing the watch wrote:
    // Qt hands the connection over under a lock that ThreadSanitizer does
    // not see.
    static inline std::atomic<bool> s_seen = false;
    QMetaObject::Connection m_connection;
};
