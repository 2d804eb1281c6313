#include "core/device/acquisition.h"

#include "core/device/vexathread.h"
#include "core/settings/settings.h"

#include <QCoreApplication>

namespace {

// The hold gives the window time to come up and settle before the first
// query goes out on the line.
constexpr int startHoldMs = 400;
// How long the end waits for the acquisition thread; a read gives up after 250 ms.
constexpr int threadStopWaitMs = 3000;

} // namespace

Acquisition::Acquisition(const Settings& settings, QObject* parent)
    : QObject(parent), m_settings(settings) {
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(startHoldMs);
    connect(&m_holdTimer, &QTimer::timeout, this, [this] { m_state.holdRequested = false; });
}

Acquisition::~Acquisition() {
    m_state.stopRequested = true;
    if (m_thread)
        m_thread->wait();
}

bool Acquisition::start() {
    if (m_thread) {
        stop();
        // A read ends within its timeout, so the thread ends too.
        m_thread->wait();
        delete m_thread;
    }
    m_state.holdRequested = true;
    m_state.stopRequested = false;
    m_thread = new VexaThread(m_state, m_settings, this);
    // Queued: the thread never waits for this one.
    connect(m_thread, &VexaThread::readoutTextChanged, this, &Acquisition::readoutTextChanged);
    connect(m_thread, &VexaThread::savePointsWaiting, this, &Acquisition::deliverSavePoints);
    connect(m_thread, &VexaThread::connectionChanged, this,
            [this](const ConnectionInfo& connection) {
                m_connection = connection;
                emit connectionChanged(connection);
            });
    m_thread->start();
    m_holdTimer.start();
    return m_thread->isRunning() || m_thread->isFinished();
}

void Acquisition::stop() {
    m_state.stopRequested = true; // before the hold ends: the thread opens no port then
    m_state.holdRequested = false;
    m_holdTimer.stop();
    if (m_thread)
        m_thread->wait(QDeadlineTimer(threadStopWaitMs));
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

// A notice from a thread that a later start replaced finds nothing: its
// points were delivered when it was stopped.
void Acquisition::deliverSavePoints() {
    const QList<AxisTexts> points = m_thread ? m_thread->takeSavePoints() : QList<AxisTexts>();
    if (!points.isEmpty())
        emit savePointsReported(points);
}

void Acquisition::requestZero(int axis) {
    if (axis <= AxisY || m_settings.axisCount > axis)
        m_state.zeroRequest[axis] = true;
}

void Acquisition::requestZeroAll() {
    m_state.zeroAllRequest = true;
}

void Acquisition::reopen() {
    m_state.reopenRequested = true;
}

bool Acquisition::readyForPoint() const {
    return m_state.portStatus == PortStatus() && m_state.portHandle == PortHandleState::Valid;
}
