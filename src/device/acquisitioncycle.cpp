#include "device/acquisitioncycle.h"

#include "device/clock.h"
#include "device/replyline.h"
#include "settings/settings.h"

#include <algorithm>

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

void AcquisitionCycle::finish() { m_channel.ClosePort(); }

// One polling cycle; false once a stop has been seen.
bool AcquisitionCycle::poll() {
    const int axes = axesInUse();
    actOnRequests(axes);
    if (axes != m_lastAxisCount) {
        m_lastAxisCount = axes;
        blankReadouts(AxisX);
        m_axisCursor = AxisX;
    }
    m_axisCursor = m_axisCursor >= axes - 1 ? AxisX : m_axisCursor + 1;
    m_state.readoutText[m_axisCursor].clear();
    m_channel.WriteCommand(queryCommand(m_axisCursor));
    const bool replied = exchange();
    if (m_channel.stopping())
        return false;

    const qint64 now = m_clock.nowMs();
    if (now < m_nextCheckTime && m_nextCheckTime - now <= clockSetBackMs)
        return true;
    checkSilence(now, replied, axes);
    return refreshReadout();
}

// A reopen drops pending zero requests; zeroing all drops the single ones; a
// single axis is zeroed only when it is in use.
void AcquisitionCycle::actOnRequests(int axes) {
    if (m_state.reopenRequested) {
        m_channel.OpenPort(m_settings.portName(), m_settings.baudRate);
        clearZeroRequests();
        m_repliedAtLastCheck = Replied::No;
    } else if (m_state.zeroAllRequest) {
        m_channel.SendZeroCommand(4);
        clearZeroRequests();
    } else {
        for (int axis = AxisX; axis < AxisCount; ++axis)
            if (m_state.zeroRequest[axis].exchange(false) && axis < axes)
                m_channel.SendZeroCommand(axis);
    }
}

void AcquisitionCycle::clearZeroRequests() {
    for (auto& request : m_state.zeroRequest)
        request = false;
    m_state.zeroAllRequest = false;
}

// Reads the reply to the query, and a save-key report it opens; true when a
// usable line came.
bool AcquisitionCycle::exchange() {
    QByteArray line;
    if (!m_channel.ReadReplyLine(line, replyLineCapacity))
        return false;
    const std::optional<ReplyLine> reply = acceptReplyLine(line, ReplyRole::FirstLine);
    if (!reply)
        return false;
    store(*reply);
    if (reply->opensReport) {
        readReport();
        if (!m_channel.stopping())
            m_output.takePoint(m_state.valueTexts());
    }
    return true;
}

// The report ends with the first read that gives no valid line.
void AcquisitionCycle::readReport() {
    QByteArray line;
    while (m_channel.ReadReplyLine(line, replyLineCapacity))
        if (const std::optional<ReplyLine> reply = acceptReplyLine(line, ReplyRole::ReportLine))
            store(*reply);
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
            m_state.portStatus |= PortSilent;
        m_axisCursor = AxisX;
        blankReadouts(AxisX);
    } else {
        m_state.portStatus = PortReady;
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
