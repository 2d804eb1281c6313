#include "core/device/vexathread.h"

#include "core/device/acquisitioncycle.h"
#include "core/device/clock.h"
#include "core/device/seriallink.h"

#include <utility>

// Hands the cycle's results on as the thread's signals and its list of
// save-key points; the connections are queued, so the thread never waits for
// the window.
class SignalOutput final : public AcquisitionOutput {
  public:
    explicit SignalOutput(VexaThread& thread) : m_thread(thread) {}
    void showReadout(int axis, const QByteArray& text) override {
        emit m_thread.readoutTextChanged(axis, text);
    }
    void takePoint(const AxisTexts& valueTexts) override { m_thread.addSavePoint(valueTexts); }
    void showConnection(const ConnectionInfo& connection) override {
        emit m_thread.connectionChanged(connection);
    }

  private:
    VexaThread& m_thread;
};

VexaThread::VexaThread(AcquisitionState& state, const Settings& settings, QObject* parent)
    : QThread(parent), m_state(state), m_settings(settings) {
    qRegisterMetaType<AxisTexts>("AxisTexts");
    qRegisterMetaType<ConnectionInfo>();
}

QList<AxisTexts> VexaThread::takeSavePoints() {
    const QMutexLocker locker(&m_savePointsLock);
    return std::exchange(m_savePoints, {});
}

void VexaThread::addSavePoint(const AxisTexts& valueTexts) {
    bool first = false;
    {
        const QMutexLocker locker(&m_savePointsLock);
        first = m_savePoints.isEmpty();
        m_savePoints.append(valueTexts);
    }
    if (first)
        emit savePointsWaiting();
}

// The port is made here so that it lives in this thread.
void VexaThread::run() {
    SerialLink port;
    SteadyClock clock;
    SignalOutput output(*this);
    AcquisitionCycle(m_state, m_settings, port, clock, output).run();
}
