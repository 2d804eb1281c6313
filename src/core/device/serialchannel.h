#pragma once

#include "core/device/acquisitionstate.h"
#include "core/device/port.h"

#include <QByteArray>

class Clock;

// The acquisition thread's side of the serial line: opening the port,
// reading reply lines and writing commands, with the stop test before every
// byte read and every write. Once a stop has been seen the channel stays
// stopped: it reads and writes no more.
class SerialChannel {
  public:
    SerialChannel(AcquisitionState& state, Port& port, Clock& clock)
        : m_state(state), m_port(port), m_clock(clock) {}

    static constexpr int readTimeoutMs = 250;
    static constexpr int closeWaitMs = 100;

    // Closes any previous port, opens the named one and sets the port status
    // and handle state. The reopen request is the caller's: it takes the
    // request before it reads the settings it passes here.
    bool open(const QByteArray& name, qint32 baudRate);
    // How the latest open ended.
    Port::OpenResult openResult() const { return m_openResult; }
    // A port was opened but has failed since and closed itself.
    bool portLost() const;
    // Closes a valid port; waits after any earlier open attempt.
    void close();

    // Reads one line into `line` (at most capacity - 1 bytes; carriage
    // returns dropped, a line feed or a read time-out ends it). Returns the
    // axis letter of a valid reply line, else 0.
    char readReplyLine(QByteArray& line, int capacity);
    // The latest readReplyLine ended because no byte came within the read
    // time-out, or read nothing at all (no port, a stop): the line has gone
    // quiet. False after a line feed or a line cut at its capacity.
    bool lineEndedQuiet() const { return m_lineEndedQuiet; }
    // Received bytes wait to be read now.
    bool inputWaiting();
    // Sends one command, with a carriage return appended unless it has one.
    void writeCommand(QByteArray command);
    void sendZeroCommand(int selector);

    // Whether a stop has been requested; once true it stays true.
    bool stopping();
    // A port is open and still there.
    bool portUsable() const;

  private:
    AcquisitionState& m_state;
    Port& m_port;
    Clock& m_clock;
    bool m_stopping = false;
    bool m_lineEndedQuiet = true;
    Port::OpenResult m_openResult = Port::OpenResult::Unavailable;
};
