#include "core/device/acquisition.h"

#include "core/device/vexathread.h"

#include <QCoreApplication>

namespace {

constexpr int holdTickMs = 200;
// How long the end waits for the acquisition thread; a read gives up after 250 ms.
constexpr int threadStopWaitMs = 3000;

} // namespace

Acquisition::Acquisition(const Settings& settings, QObject* parent)
    : QObject(parent), m_settings(settings) {
    m_holdTimer.setInterval(holdTickMs);
    connect(&m_holdTimer, &QTimer::timeout, this, &Acquisition::holdTick);
}

Acquisition::~Acquisition() {
    m_state.stopRequested = true;
    if (m_thread)
        m_thread->wait();
}

bool Acquisition::start() {
    m_state.holdRequested = true;
    m_state.stopRequested = false;
    m_thread = new VexaThread(m_state, m_settings, this);
    // Queued: the thread never waits for this one.
    connect(m_thread, &VexaThread::readoutTextChanged, this, &Acquisition::readoutTextChanged);
    connect(m_thread, &VexaThread::savePointReported, this, &Acquisition::savePointReported);
    m_thread->start();
    m_holdCountdown = 1;
    m_holdTimer.start();
    return m_thread->isRunning() || m_thread->isFinished();
}

void Acquisition::holdTick() {
    if (m_holdCountdown > 0) {
        --m_holdCountdown;
    } else if (m_holdCountdown == 0) {
        m_state.holdRequested = false;
        m_holdCountdown = -1;
        m_holdTimer.stop();
    }
}

void Acquisition::stop() {
    m_state.stopRequested = true; // before the hold ends: the thread opens no port then
    m_state.holdRequested = false;
    m_holdTimer.stop();
    if (m_thread)
        m_thread->wait(QDeadlineTimer(threadStopWaitMs));
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

bool Acquisition::running() const { return m_thread && m_thread->isRunning(); }

bool Acquisition::readyForPoint() const {
    return m_state.portStatus == PortReady && m_state.portHandle == PortHandleState::Valid;
}
