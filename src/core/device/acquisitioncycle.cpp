#include "core/device/acquisitioncycle.h"

#include "core/device/clock.h"
#include "core/device/replyline.h"
#include "core/settings/settings.h"

#include <algorithm>
#include <utility>

namespace {

// The readout text and two blanks; a long text keeps its first bytes so the
// whole fits the display field.
QByteArray displayText(const QByteArray& readout) {
    constexpr qsizetype keep = AcquisitionCycle::displayTextMax - 2;
    return readout.first(std::min(readout.size(), keep)) + "  ";
}

} // namespace

AcquisitionCycle::AcquisitionCycle(AcquisitionState& state, const Settings& settings, Port& port,
                                   Clock& clock, AcquisitionOutput& output)
    : m_state(state), m_settings(settings), m_clock(clock), m_output(output),
      m_channel(state, port, clock) {}

void AcquisitionCycle::run() {
    if (begin())
        while (runCycle()) {
        }
    finish();
}

bool AcquisitionCycle::begin() {
    m_nextCheckTime = m_clock.nowMs();
    m_axisCursor = 0;
    m_lastAxisCount = 0;
    m_repliedAtLastCheck = Replied::NoneYet;
    m_reportOpen = false;
    return !m_channel.stopping();
}

bool AcquisitionCycle::runCycle() {
    const bool held = m_state.holdRequested;
    if (!held && !poll())
        return false;
    // Without a port every read and write returns at once; resting keeps the
    // thread from spinning.
    if (held || !m_channel.portUsable())
        m_clock.sleepMs(idleSliceMs);
    return !m_channel.stopping();
}

void AcquisitionCycle::finish() {
    m_channel.close();
}

// One polling cycle; false once a stop has been seen.
bool AcquisitionCycle::poll() {
    if (m_channel.stopping()) // a stop raised together with the hold's end
        return false;
    const int axes = axesInUse();
    if (reopenDue(m_clock.nowMs()))
        openPort();
    actOnRequests(axes);
    if (axes != m_lastAxisCount) {
        m_lastAxisCount = axes;
        blankReadouts(AxisX);
        m_axisCursor = AxisX;
    }
    const bool replied = m_reportOpen ? readReportLine() : query(axes);
    if (m_channel.stopping())
        return false;

    const qint64 now = m_clock.nowMs();
    if (now < m_nextCheckTime && m_nextCheckTime - now <= clockSetBackMs)
        return true;
    checkSilence(now, replied, axes);
    reportConnection();
    return refreshReadout();
}

// A reopen drops pending zero requests; zeroing all drops the single ones; a
// single axis is zeroed only when it is in use. The reopen request is taken
// before the settings are read, so that a change made during the open raises
// it anew and is opened next.
void AcquisitionCycle::actOnRequests(int axes) {
    if (m_state.reopenRequested.exchange(false)) {
        openPort();
    } else if (m_state.zeroAllRequest) {
        m_channel.sendZeroCommand(4);
        clearZeroRequests();
    } else {
        for (int axis = AxisX; axis < AxisCount; ++axis)
            if (m_state.zeroRequest[axis].exchange(false) && axis < axes)
                m_channel.sendZeroCommand(axis);
    }
}

void AcquisitionCycle::openPort() {
    endReport(); // a report being read ends with its port
    m_connection.portName = m_settings.portName();
    m_connection.baudRate = m_settings.baudRate;
    m_channel.open(m_connection.portName, m_connection.baudRate);
    clearZeroRequests();
    m_repliedAtLastCheck = Replied::No;
    m_nextReopenTime = m_clock.nowMs() + reopenRetryMs;
}

// Only a port that is missing or gone is tried again by itself, once it has
// been shown so for a while: one held by another program or refused stays
// closed until the user asks again.
bool AcquisitionCycle::reopenDue(qint64 now) const {
    const Connection shown = m_reported.state;
    return (shown == Connection::NotPresent || shown == Connection::Lost) &&
           now >= m_nextReopenTime;
}

void AcquisitionCycle::reportConnection() {
    m_connection.state = connection();
    if (m_connection == m_reported)
        return;
    if (m_connection.state != m_reported.state)
        m_nextReopenTime = m_clock.nowMs() + reopenRetryMs;
    m_reported = m_connection;
    m_output.showConnection(m_connection);
}

Connection AcquisitionCycle::connection() const {
    switch (m_state.portHandle.load()) {
    case PortHandleState::None:
        return Connection::Closed;
    case PortHandleState::Valid:
        if (m_channel.portLost())
            return Connection::Lost;
        return m_state.portStatus.load().testFlag(PortProblem::Silent) ? Connection::Silent
                                                                       : Connection::Answering;
    case PortHandleState::Invalid:
        break;
    }
    switch (m_channel.openResult()) {
    case Port::OpenResult::NotPresent:
        return Connection::NotPresent;
    case Port::OpenResult::Held:
        return Connection::Held;
    case Port::OpenResult::AccessDenied:
        return Connection::NoPermission;
    default:
        return Connection::Failed;
    }
}

void AcquisitionCycle::clearZeroRequests() {
    for (auto& request : m_state.zeroRequest)
        request = false;
    m_state.zeroAllRequest = false;
}

// Queries the next axis and reads its reply; true when a usable line came.
bool AcquisitionCycle::query(int axes) {
    m_axisCursor = m_axisCursor >= axes - 1 ? AxisX : m_axisCursor + 1;
    m_state.readoutText[m_axisCursor].clear();
    m_channel.writeCommand(queryCommand(m_axisCursor));
    return exchange(m_axisCursor);
}

// Reads the reply to the query for axis `queried`, or the first line of a
// save-key report; true when a usable line came. Every line is judged and
// stored as a reply. A valid line for another axis is a reply that came late
// for an earlier query, so the exchange reads on: reading only one line per
// query would leave each later reply a line behind its query for good. An
// unusable line (an error reply, noise, the rest of a cut line) ends the
// exchange unless more input is already waiting, so that an axis in error
// costs no read time-out. The exchange also stops when the line goes quiet
// and after maxLinesPerExchange lines.
bool AcquisitionCycle::exchange(int queried) {
    bool replied = false;
    for (int lines = 0; lines < maxLinesPerExchange; ++lines) {
        QByteArray line;
        const bool valid = m_channel.readReplyLine(line, replyLineCapacity) != 0;
        const std::optional<ReplyLine> reply =
            valid ? acceptReplyLine(line, ReplyRole::FirstLine) : std::nullopt;
        if (reply) {
            replied = true;
            store(*reply);
            if (reply->opensReport) {
                m_reportOpen = true;
                return true;
            }
            if (reply->axis == queried)
                return true;
        }
        if ((!reply && !m_channel.inputWaiting()) || m_channel.lineEndedQuiet() ||
            m_channel.stopping())
            break;
    }
    return replied;
}

// Reads one line of the open save-key report; true when it was usable. One
// line a cycle keeps the check, the refresh and the requests going while
// reports follow each other. A line that opens a report ends the one before,
// which gives its point; the first read without a valid line ends the
// report. A line with fewer than two words is skipped.
bool AcquisitionCycle::readReportLine() {
    QByteArray line;
    if (!m_channel.readReplyLine(line, replyLineCapacity)) {
        endReport();
        return false;
    }
    std::optional<ReplyLine> reply = acceptReplyLine(line, ReplyRole::FirstLine);
    if (reply && reply->opensReport) {
        endReport();
        m_reportOpen = true;
    } else {
        reply = acceptReplyLine(line, ReplyRole::ReportLine);
    }
    if (reply)
        store(*reply);
    return reply.has_value();
}

// Ends the report being read, if any, and takes its point unless the thread
// is stopping.
void AcquisitionCycle::endReport() {
    if (std::exchange(m_reportOpen, false) && !m_channel.stopping())
        m_output.takePoint(m_state.valueTexts());
}

void AcquisitionCycle::store(const ReplyLine& reply) {
    m_state.setValueText(reply.axis, reply.valueText);
    m_state.readoutText[reply.axis] = reply.readoutText;
}

// Two checks in a row without a reply (one right after a reopen) mean the
// controller is silent.
void AcquisitionCycle::checkSilence(qint64 now, bool replied, int axes) {
    m_nextCheckTime = now + checkPeriodMs;
    if (!replied && m_repliedAtLastCheck == Replied::No) {
        if (m_state.portHandle != PortHandleState::None)
            // Only this thread writes the status while it runs.
            m_state.portStatus = m_state.portStatus.load() | PortProblem::Silent;
        m_axisCursor = AxisX;
        blankReadouts(AxisX);
    } else {
        m_state.portStatus = PortStatus();
    }
    m_repliedAtLastCheck = replied ? Replied::Yes : Replied::No;
    blankReadouts(axes);
}

// Hands on the display texts that changed since they were last shown.
bool AcquisitionCycle::refreshReadout() {
    for (int axis = AxisX; axis < AxisCount; ++axis) {
        if (m_channel.stopping())
            return false;
        const QByteArray text = displayText(m_state.readoutText[axis]);
        if (text != m_shown[axis]) {
            m_shown[axis] = text;
            m_output.showReadout(axis, text);
        }
    }
    return true;
}

void AcquisitionCycle::blankReadouts(int fromAxis) {
    for (int axis = fromAxis; axis < AxisCount; ++axis)
        m_state.readoutText[axis].clear();
}

// Guards the axis index against a count outside 1..4.
int AcquisitionCycle::axesInUse() const {
    return std::clamp(m_settings.axisCount.load(), 1, int(AxisCount));
}
