#include "core/device/vexathread.h"

#include "core/device/acquisitioncycle.h"
#include "core/device/clock.h"
#include "core/device/seriallink.h"

namespace {

// Hands the cycle's results on as the thread's signals; the connections are
// queued, so the thread never waits for the window.
class SignalOutput final : public AcquisitionOutput {
  public:
    explicit SignalOutput(VexaThread& thread) : m_thread(thread) {}
    void showReadout(int axis, const QByteArray& text) override {
        emit m_thread.readoutTextChanged(axis, text);
    }
    void takePoint(const AxisTexts& valueTexts) override {
        emit m_thread.savePointReported(valueTexts);
    }
    void showConnection(const ConnectionInfo& connection) override {
        emit m_thread.connectionChanged(connection);
    }

  private:
    VexaThread& m_thread;
};

} // namespace

VexaThread::VexaThread(AcquisitionState& state, const Settings& settings, QObject* parent)
    : QThread(parent), m_state(state), m_settings(settings) {
    qRegisterMetaType<AxisTexts>("AxisTexts");
    qRegisterMetaType<ConnectionInfo>();
}

// The port is made here so that it lives in this thread.
void VexaThread::run() {
    SerialLink port;
    SteadyClock clock;
    SignalOutput output(*this);
    AcquisitionCycle(m_state, m_settings, port, clock, output).run();
}
