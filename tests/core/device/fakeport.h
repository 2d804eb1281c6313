#pragma once

#include "core/device/port.h"
#include "fakeclock.h"

#include <QList>

#include <deque>
#include <functional>

// A port whose input a test scripts. Bytes arrive one per millisecond of the
// fake clock; a read with nothing waiting, or at a scripted pause, lets the
// whole time-out pass and gives nothing, and a read at a scripted gap waits
// the gap out. Every call is recorded.
class FakePort final : public Port {
  public:
    explicit FakePort(FakeClock& clock) : m_clock(clock) {}

    OpenResult open(const QByteArray& name, qint32 baudRate) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    std::optional<char> readByte(int timeoutMs) override;
    bool inputWaiting() override { return m_open && !m_input.empty() && m_input.front() >= 0; }
    void write(const QByteArray& bytes) override;

    // Input that arrives without a pause.
    void feed(const QByteArray& bytes);
    // The input stops here for longer than a read waits.
    void pause();
    // The input stops here for `ms`, less than a read waits.
    void gap(int ms);
    // The device disappears: the port stays nominally held but every call fails.
    void vanish() { m_open = false; }
    qsizetype pending() const { return qsizetype(m_input.size()); }

    OpenResult openResult = OpenResult::Opened;
    QList<QByteArray> openedNames;
    QList<qint32> openedRates;
    int closes = 0;
    int reads = 0;
    QList<QByteArray> writes;
    // Run inside each open, before it acts; a test's user acts here.
    std::function<void()> duringOpen;
    // Run at every read and write call, before it acts; tests raise a stop here.
    std::function<void()> beforeCall;
    // Run after each write; a test's controller answers here.
    std::function<void(const QByteArray&)> onWrite;

  private:
    // Input: a byte (0 to 255), a pause, or a gap of n ms stored as -1 - n.
    static constexpr int pauseMark = -1;
    FakeClock& m_clock;
    bool m_open = false;
    std::deque<int> m_input;
};
