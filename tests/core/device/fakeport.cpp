/*
 * Plays scripted input against the fake clock. feed(), pause() and gap() queue bytes and marks in
 * one deque, readByte() consumes them while advancing the time, and the hooks let a test act in
 * the middle of a call.
 */
#include "fakeport.h"

Port::OpenResult FakePort::open(const QByteArray& name, qint32 baudRate) {
    if (duringOpen)
        duringOpen();
    openedNames.append(name);
    openedRates.append(baudRate);
    // Any result other than Opened leaves the port closed, even if it was open before.
    m_open = openResult == OpenResult::Opened;
    return openResult;
}

void FakePort::close() {
    ++closes;
    m_open = false;
}

std::optional<char> FakePort::readByte(int timeoutMs) {
    ++reads;
    if (beforeCall)
        beforeCall();
    // A closed port fails at once, without using up the time-out.
    if (!m_open)
        return std::nullopt;
    // gap(5) is stored as -6, and -1 - (-6) moves the clock on by 5 ms. Gaps in a row add up.
    for (; !m_input.empty() && m_input.front() < pauseMark; m_input.pop_front())
        m_clock.now += pauseMark - m_input.front();
    if (m_input.empty() || m_input.front() == pauseMark) {
        // A pause is used up by one read, so the next read gets the bytes behind it.
        if (!m_input.empty())
            m_input.pop_front();
        m_clock.now += timeoutMs;
        return std::nullopt;
    }
    const char byte = char(m_input.front());
    m_input.pop_front();
    m_clock.now += 1;
    return byte;
}

void FakePort::write(const QByteArray& bytes) {
    if (beforeCall)
        beforeCall();
    writes.append(bytes);
    if (onWrite)
        onWrite(bytes);
}

void FakePort::feed(const QByteArray& bytes) {
    for (const char byte : bytes)
        m_input.push_back(static_cast<unsigned char>(byte));
}

void FakePort::pause() {
    m_input.push_back(pauseMark);
}

void FakePort::gap(int ms) {
    if (ms > 0)
        m_input.push_back(pauseMark - ms);
}
