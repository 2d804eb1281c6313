#pragma once

#include "core/device/acquisitionstate.h"
#include "core/device/connection.h"
#include "core/device/serialchannel.h"

class Clock;
class Port;
class Settings;
struct ReplyLine;

// Where the cycle's results go. Called on the acquisition thread; an
// implementation must not wait for the user-interface thread.
class AcquisitionOutput {
  public:
    virtual ~AcquisitionOutput() = default;
    // An axis' display text changed: its readout text and two blanks.
    virtual void showReadout(int axis, const QByteArray& text) = 0;
    // The controller's save key: the value texts X, Y, Z, W of a new point.
    virtual void takePoint(const AxisTexts& valueTexts) = 0;
    // The line's port or state changed.
    virtual void showConnection(const ConnectionInfo& connection) = 0;
};

// The acquisition cycle: acts on the requests in AcquisitionState, queries
// one axis per cycle (or, while a save-key report is open, reads its next
// line), stores the replies, turns each save-key report into one point, and
// every 100 ms checks for silence and refreshes the readout.
class AcquisitionCycle {
  public:
    AcquisitionCycle(AcquisitionState& state, const Settings& settings, Port& port, Clock& clock,
                     AcquisitionOutput& output);

    static constexpr int checkPeriodMs = 100;
    // A clock this far before the planned check has been set back.
    static constexpr int clockSetBackMs = 1000;
    // While held or without a port the cycle rests this long between turns,
    // short enough for the check period, the hold release and a stop.
    static constexpr int idleSliceMs = 10;
    // A display text holds at most 63 bytes: more than the readout field
    // shows, and bounded so that a garbled reply cannot grow it.
    static constexpr int displayTextMax = 63;
    // The most lines one exchange reads before its cycle goes on: room for
    // stray lines, the rest of a cut line and late replies for the other
    // axes ahead of the answer, while lines that keep coming still leave the
    // silence check and the readout refresh their turn.
    static constexpr int maxLinesPerExchange = 8;

    // A port that is not present or was lost is tried again this often, so
    // that an adapter plugged back in at the same path is used again.
    static constexpr int reopenRetryMs = 1000;

    // Runs cycles until a stop, then closes the port.
    void run();

    // The parts of run(), for driving the cycle step by step.
    // begin() is false when a stop is already requested; runCycle() is false
    // once a stop has been seen; finish() closes the port.
    bool begin();
    bool runCycle();
    void finish();

  private:
    enum class Replied { NoneYet, No, Yes };

    bool poll();
    void actOnRequests(int axes);
    void openPort();
    bool reopenDue(qint64 now) const;
    void reportConnection();
    Connection connection() const;
    void clearZeroRequests();
    bool query(int axes);
    bool exchange(int queried);
    bool readReportLine();
    void endReport();
    void store(const ReplyLine& reply);
    void checkSilence(qint64 now, bool replied, int axes);
    bool refreshReadout();
    void blankReadouts(int fromAxis);
    int axesInUse() const;

    AcquisitionState& m_state;
    const Settings& m_settings;
    Clock& m_clock;
    AcquisitionOutput& m_output;
    SerialChannel m_channel;

    int m_axisCursor = 0;
    int m_lastAxisCount = 0;
    Replied m_repliedAtLastCheck = Replied::NoneYet;
    qint64 m_nextCheckTime = 0;
    // A save-key report is being read: its lines come in, one a cycle, until
    // a read gives no valid line or the next report begins.
    bool m_reportOpen = false;
    // The display text last handed to the output per axis; empty before the
    // first refresh, so that one shows every axis.
    AxisTexts m_shown;
    // The port and rate of the latest open, the connection last reported,
    // and when a port that is gone is tried again.
    ConnectionInfo m_connection;
    ConnectionInfo m_reported;
    qint64 m_nextReopenTime = 0;
};
