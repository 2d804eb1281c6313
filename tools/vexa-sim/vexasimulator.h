#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <utility>

// A stand-in for the Vexa controller on a pseudo-terminal. It serves the slave
// side (devicePath()) from its own thread: it answers position queries with
// one reply line, executes the zero commands, sends save-key reports, and can
// pace its bytes at a baud rate and play a few line faults. It keeps the slave
// open itself, so the program under test may open and close it at will.
class VexaSimulator {
  public:
    using Clock = std::chrono::steady_clock;

    enum class Fault {
        None,
        Silence,      // nothing is sent at all
        ErrorReplies, // queries get the reply with '?' in place of its leading blank
        Noise,        // a line of random bytes goes before each reply
        AxisNoise,    // so does a line with an axis letter in column 1 and random bytes after it
        Overlong,     // each reply is stretched to 300 bytes before its CR LF
    };

    struct Options {
        qint32 baudRate = 0;       // paces both directions at 10 bits a byte; 0 = no pacing
        bool moving = false;       // the axes drift slowly, each at its own speed
        int saveKeyIntervalMs = 0; // sends a save-key report this often; 0 = never
        bool flood = false;        // sends save-key reports back to back; see setSaveKeyFlood
    };

    explicit VexaSimulator(const Options& options);
    VexaSimulator() : VexaSimulator(Options{}) {}
    ~VexaSimulator();
    VexaSimulator(const VexaSimulator&) = delete;
    VexaSimulator& operator=(const VexaSimulator&) = delete;

    // Opens the pseudo-terminal and starts serving it; false with errorString() on failure.
    bool start();
    QString errorString() const { return m_error; }
    // The device to open, such as /dev/pts/3.
    QByteArray devicePath() const { return m_devicePath; }

    void setFault(Fault fault);
    static std::optional<Fault> faultFromName(const QByteArray& name);

    // The save key on the controller's front panel.
    void pressSaveKey();
    // Presses the save key every `ms` from now on; 0 stops.
    void setSaveKeyInterval(int ms);
    // Sends save-key reports back to back, unpaced, as fast as the line
    // takes them: the next one goes once the one before is wholly written.
    // No byte of a flood is lost, so every report counted arrives whole.
    void setSaveKeyFlood(bool on);
    // Save-key reports sent so far.
    qint64 saveKeyReports() const;
    // Sends the bytes as they stand, after those already on their way, as a
    // controller that misbehaves might.
    void sendBytes(const QByteArray& bytes);
    // Drops the line as a pulled cable would: the device goes away for good.
    void hangUp();

    // Positions in thousandths; a moving axis keeps drifting from the new value.
    void setPosition(int axis, qint64 thousandths);
    qint64 position(int axis) const;
    // The value word the controller sends for an axis now, such as "-12.345".
    QByteArray valueText(int axis) const;

    // Every byte received, the latest megabyte of them.
    QByteArray received() const;
    void clearReceived();
    // Position queries answered so far.
    qint64 answeredQueries() const;

  private:
    struct Axis {
        qint64 base = 0;
        Clock::time_point since;
        qint64 speed = 0; // thousandths per second
    };
    using Lock = std::unique_lock<std::mutex>;

    void serve();
    void wake();
    void receive(Clock::time_point now);
    void runDue(Clock::time_point now);
    void sendDue(Clock::time_point now);
    std::optional<Clock::time_point> nextDue() const;
    void execute(const QByteArray& command, Clock::time_point at);
    void answerQuery(int axis, Clock::time_point at);
    void queueSaveKeyReport(Clock::time_point at);
    void planSaveKeys(int intervalMs);
    void queue(const QByteArray& bytes, Clock::time_point at);
    QByteArray replyLine(char marker, int axis, Clock::time_point at) const;
    QByteArray noiseLine();
    QByteArray axisNoiseLine();
    qint64 positionAt(int axis, Clock::time_point at) const;
    void closeLine();

    const Options m_options;
    const Clock::duration m_byteTime;
    QString m_error;
    QByteArray m_devicePath;
    int m_master = -1;
    int m_slave = -1; // held so that the line stays up while the program has it closed
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};

    mutable std::mutex m_lock; // guards everything below
    std::array<Axis, 4> m_axes;
    Fault m_fault = Fault::None;
    bool m_saveKeyPressed = false;
    bool m_flood = false;
    bool m_floodOnItsWay = false; // bytes of a flood are queued: they wait for the line
    bool m_waitWritable = false;  // the line took only part of the last bytes
    std::chrono::milliseconds m_saveKeyInterval{0};
    std::optional<Clock::time_point> m_nextSaveKey;
    QByteArray m_line;                                               // command being received
    Clock::time_point m_lastArrival;                                 // of the latest byte received
    std::deque<std::pair<Clock::time_point, QByteArray>> m_commands; // due when fully received
    std::deque<std::pair<Clock::time_point, char>> m_output;         // each byte due when sent
    Clock::time_point m_lastDue;                                     // of the latest byte queued
    QByteArray m_received;
    qint64 m_answered = 0;
    qint64 m_reports = 0;
    std::mt19937 m_random{20240611};
};
