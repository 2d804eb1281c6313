/*
 * Wraps the port with the stop test and keeps the shared handle state and status in step with each
 * open. Reads and writes work only while the handle state is Valid and the port itself is still
 * open. Reading gathers bytes into a line and leaves the verdict on it to replyLineAxis.
 */
#include "core/device/serialchannel.h"

#include "core/device/clock.h"
#include "core/device/port.h"
#include "core/device/replyline.h"

bool SerialChannel::open(const QByteArray& name, qint32 baudRate) {
    close();
    const Port::OpenResult result = m_port.open(name, baudRate);
    m_openResult = result;
    const bool opened = result == Port::OpenResult::Opened;
    m_state.portHandle = opened ? PortHandleState::Valid : PortHandleState::Invalid;
    // Held and AccessDenied share one status flag; m_openResult keeps them apart.
    if (opened)
        m_state.portStatus = PortStatus();
    else
        m_state.portStatus =
            result == Port::OpenResult::AccessDenied || result == Port::OpenResult::Held
                ? PortProblem::AccessDenied
                : PortProblem::Unavailable;
    return opened;
}

void SerialChannel::close() {
    const PortHandleState handle = m_state.portHandle;
    if (handle == PortHandleState::None)
        return;
    // After a failed open there is nothing to close, but the wait below still applies.
    if (handle == PortHandleState::Valid)
        m_port.close();
    m_clock.sleepMs(closeWaitMs);
}

char SerialChannel::readReplyLine(QByteArray& line, int capacity) {
    // Set first so that the early returns count as quiet; only a line feed or a full line clears
    // it.
    m_lineEndedQuiet = true;
    if (capacity <= 1)
        return 0;
    line.clear();
    if (!portUsable())
        return 0;
    while (line.size() < capacity - 1) {
        if (stopping()) {
            line.clear();
            return 0;
        }
        const std::optional<char> byte = m_port.readByte(readTimeoutMs);
        // Bytes received before the time-out are still judged, so a reply lacking its line feed
        // can be valid.
        if (!byte)
            return replyLineAxis(line);
        if (*byte == '\n')
            break;
        if (*byte != '\r')
            line.append(*byte);
    }
    m_lineEndedQuiet = false;
    return replyLineAxis(line);
}

void SerialChannel::writeCommand(QByteArray command) {
    if (!command.contains('\r'))
        command.append('\r');
    if (stopping() || !portUsable())
        return;
    m_port.write(command);
}

void SerialChannel::sendZeroCommand(int selector) {
    const QByteArray command = zeroCommand(selector);
    if (!command.isEmpty())
        writeCommand(command);
}

bool SerialChannel::stopping() {
    // Latched, so clearing the request later does not revive this channel.
    if (m_state.stopRequested)
        m_stopping = true;
    return m_stopping;
}

bool SerialChannel::inputWaiting() {
    return portUsable() && m_port.inputWaiting();
}

bool SerialChannel::portUsable() const {
    return m_state.portHandle == PortHandleState::Valid && m_port.isOpen();
}

bool SerialChannel::portLost() const {
    return m_state.portHandle == PortHandleState::Valid && !m_port.isOpen();
}
