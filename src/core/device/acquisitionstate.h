#pragma once

#include <QByteArray>
#include <QMutex>

#include <array>
#include <atomic>

// Axes in their fixed order; the number of axes in use counts from X.
enum AxisId { AxisX = 0, AxisY = 1, AxisZ = 2, AxisW = 3 };
constexpr int AxisCount = 4;
using AxisTexts = std::array<QByteArray, AxisCount>;

// Port status code: 0 ready; the silence check ORs in 1; 2 and 4 come from a failed open.
enum PortStatus : int {
    PortReady = 0,
    PortSilent = 1,
    PortUnavailable = 2,
    PortAccessDenied = 4,
};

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
    std::atomic<int> portStatus{PortReady};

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
