#pragma once

#include "core/common/axes.h"

#include <QByteArray>
#include <QFlags>
#include <QMutex>

#include <array>
#include <atomic>

// What keeps the port from being ready; none at all means ready. The silence
// check adds Silent, a failed open sets Unavailable or AccessDenied.
enum class PortProblem : int { Silent = 1, Unavailable = 2, AccessDenied = 4 };
Q_DECLARE_FLAGS(PortStatus, PortProblem)
Q_DECLARE_OPERATORS_FOR_FLAGS(PortStatus)

enum class PortHandleState { None, Valid, Invalid };

// The values through which the user-interface thread and the acquisition thread
// work together. Requests are raised by the UI thread and cleared by the
// acquisition thread; value texts are handed over whole under a lock.
struct AcquisitionState {
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> holdRequested{false};
    std::array<std::atomic<bool>, AxisCount> zeroRequest{};
    std::atomic<bool> zeroAllRequest{false};
    std::atomic<bool> reopenRequested{false};

    std::atomic<PortHandleState> portHandle{PortHandleState::None};
    std::atomic<PortStatus> portStatus{};

    // Used by the acquisition thread alone while it runs.
    AxisTexts readoutText;

    AxisTexts valueTexts() const {
        QMutexLocker lock(&m_valueLock);
        return m_valueText;
    }
    void setValueText(int axis, const QByteArray& text) {
        QMutexLocker lock(&m_valueLock);
        m_valueText[axis] = text;
    }

  private:
    mutable QMutex m_valueLock;
    AxisTexts m_valueText;
};
