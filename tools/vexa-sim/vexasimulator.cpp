/*
 * Opens a pseudo-terminal and plays the controller on its master side from a thread of its own.
 * The loop in serve() sleeps until the next thing is due, then turns arrived bytes into timed
 * commands, executes those whose time has come and writes the output bytes that are due. All
 * output passes through queue(), which gives each byte its sending time. Other threads change the
 * shared state under m_lock and, where that makes new work, write to a pipe that ends the sleep.
 * The thread is joined before the line is closed.
 */
#include "vexasimulator.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr char axisLetters[] = "XYZW";
// Drift speeds of the axes in thousandths per second when moving.
constexpr qint64 driftSpeeds[4] = {1250, -750, 100, 25};
// Of a longer line the first 256 bytes are kept and the rest up to the CR is dropped.
constexpr qsizetype maxCommandLength = 256;
constexpr qsizetype receivedKept = 1 << 20;
constexpr qsizetype overlongLength = 300;

int axisIndex(char letter) {
    // strchr() also finds the terminating zero, so without the test of letter a zero byte would
    // count as axis 4.
    const char* found = std::strchr(axisLetters, letter);
    return letter && found ? int(found - axisLetters) : -1;
}

// The sign is written separately because the whole part of -500 is 0 and would lose it: -500 gives
// "-0.500". The padding keeps the zeros of the fraction, so 5 gives "0.005".
QByteArray formatThousandths(qint64 value) {
    const qint64 magnitude = value < 0 ? -value : value;
    return (value < 0 ? "-" : "") + QByteArray::number(magnitude / 1000) + '.' +
           QByteArray::number(magnitude % 1000).rightJustified(3, '0');
}

bool setCloseOnExec(int fd) {
    return fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

} // namespace

// A byte takes 10 bits, so its time is 10^10 ns divided by the rate: about 1.04 ms at 9600 baud.
// Without a rate it is zero and nothing is paced.
VexaSimulator::VexaSimulator(const Options& options)
    : m_options(options),
      m_byteTime(options.baudRate > 0
                     ? std::chrono::duration_cast<Clock::duration>(
                           std::chrono::nanoseconds(10'000'000'000LL) / options.baudRate)
                     : Clock::duration::zero()) {
    const auto now = Clock::now();
    for (int i = 0; i < 4; ++i)
        m_axes[i] = {0, now, options.moving ? driftSpeeds[i] : 0};
    m_lastArrival = m_lastDue = now;
}

VexaSimulator::~VexaSimulator() {
    m_stopping = true;
    wake();
    if (m_thread.joinable())
        m_thread.join();
    closeLine();
    for (int fd : m_wake)
        if (fd >= 0)
            ::close(fd);
}

bool VexaSimulator::start() {
    char name[256] = {};
    // The slave end is kept open here as well, so that the master does not report a hang-up
    // whenever the program under test closes the device.
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_error = QString("cannot open a pseudo-terminal: %1").arg(std::strerror(errno));
        return false;
    }
    // Raw, so that nothing is echoed or translated before the program under test sets the line up.
    termios settings{};
    tcgetattr(m_slave, &settings);
    cfmakeraw(&settings);
    tcsetattr(m_slave, TCSANOW, &settings);
    // serve() reads and writes the master while it holds m_lock, so those calls must not block.
    // The pipe is non-blocking so that draining it ends when it is empty and wake() cannot get
    // stuck on a full one.
    if (pipe2(m_wake, O_NONBLOCK | O_CLOEXEC) != 0 || !setCloseOnExec(m_master) ||
        !setCloseOnExec(m_slave) || fcntl(m_master, F_SETFL, O_NONBLOCK) != 0) {
        m_error = QString("cannot set up the pseudo-terminal: %1").arg(std::strerror(errno));
        closeLine();
        return false;
    }
    m_devicePath = name;
    planSaveKeys(m_options.saveKeyIntervalMs);
    m_flood = m_options.flood;
    // Started last: the settings above are made without the lock, as no other thread is serving
    // yet.
    m_thread = std::thread(&VexaSimulator::serve, this);
    return true;
}

// Sets each descriptor to -1, so the destructor can call this again after hangUp() without closing
// anything twice.
void VexaSimulator::closeLine() {
    for (int* fd : {&m_master, &m_slave}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void VexaSimulator::wake() {
    if (m_wake[1] >= 0) {
        const char byte = 0;
        // A failure because the pipe is full does no harm, since the bytes in it already end the
        // sleep.
        [[maybe_unused]] const auto ignored = ::write(m_wake[1], &byte, 1);
    }
}

// Needs no wake(), as the fault only matters when the next output is queued. Bytes queued before
// still go out, even on a change to Silence.
void VexaSimulator::setFault(Fault fault) {
    Lock lock(m_lock);
    m_fault = fault;
}

std::optional<VexaSimulator::Fault> VexaSimulator::faultFromName(const QByteArray& name) {
    const std::pair<const char*, Fault> names[] = {
        {"none", Fault::None},   {"silence", Fault::Silence},      {"error", Fault::ErrorReplies},
        {"noise", Fault::Noise}, {"axis-noise", Fault::AxisNoise}, {"overlong", Fault::Overlong}};
    for (const auto& [text, fault] : names)
        if (name == text)
            return fault;
    return std::nullopt;
}

void VexaSimulator::pressSaveKey() {
    {
        Lock lock(m_lock);
        // Only a flag, so presses that come before the thread gets to run make one report
        // together.
        m_saveKeyPressed = true;
    }
    wake();
}

void VexaSimulator::setSaveKeyInterval(int ms) {
    {
        Lock lock(m_lock);
        planSaveKeys(ms);
    }
    wake();
}

void VexaSimulator::setSaveKeyFlood(bool on) {
    {
        Lock lock(m_lock);
        m_flood = on;
    }
    wake();
}

qint64 VexaSimulator::saveKeyReports() const {
    Lock lock(m_lock);
    return m_reports;
}

// The caller holds m_lock, except in start(), where the thread does not run yet. The first report
// comes one interval from now; 0 cancels the plan.
void VexaSimulator::planSaveKeys(int intervalMs) {
    m_saveKeyInterval = std::chrono::milliseconds(intervalMs);
    m_nextSaveKey.reset();
    if (intervalMs > 0)
        m_nextSaveKey = Clock::now() + m_saveKeyInterval;
}

void VexaSimulator::sendBytes(const QByteArray& bytes) {
    {
        Lock lock(m_lock);
        queue(bytes, Clock::now());
    }
    wake();
}

void VexaSimulator::hangUp() {
    m_stopping = true;
    wake();
    if (m_thread.joinable())
        m_thread.join();
    closeLine();
}

// The axis must be 0 to 3. Its speed stays, and the new start time makes a moving axis drift on
// from the given value.
void VexaSimulator::setPosition(int axis, qint64 thousandths) {
    Lock lock(m_lock);
    m_axes[axis].base = thousandths;
    m_axes[axis].since = Clock::now();
}

qint64 VexaSimulator::position(int axis) const {
    Lock lock(m_lock);
    return positionAt(axis, Clock::now());
}

QByteArray VexaSimulator::valueText(int axis) const {
    return formatThousandths(position(axis));
}

QByteArray VexaSimulator::received() const {
    Lock lock(m_lock);
    return m_received;
}

void VexaSimulator::clearReceived() {
    Lock lock(m_lock);
    m_received.clear();
}

qint64 VexaSimulator::answeredQueries() const {
    Lock lock(m_lock);
    return m_answered;
}

// Call with m_lock held. A speed of -750 moves the axis by -1125 in 1500 ms; fractions are cut off
// towards zero.
qint64 VexaSimulator::positionAt(int axis, Clock::time_point at) const {
    const Axis& a = m_axes[axis];
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(at - a.since);
    return a.base + a.speed * elapsed.count() / 1000;
}

void VexaSimulator::serve() {
    // Each byte is sent at its time: the default timer slack of 50 us would
    // let a byte come up to half a byte's time late at 115200 baud.
    prctl(PR_SET_TIMERSLACK, 1UL);
    while (!m_stopping) {
        std::optional<Clock::time_point> due;
        {
            Lock lock(m_lock);
            due = nextDue();
        }
        timespec timeout{};
        if (due) {
            // Something overdue gives a wait of zero, so ppoll() returns at once. With nothing due
            // it gets no timeout and sleeps until the line or the pipe wakes it.
            const auto wait = std::max(*due - Clock::now(), Clock::duration::zero());
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
            timeout = {time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
        }
        short lineEvents = POLLIN;
        {
            Lock lock(m_lock);
            // Asked for only while bytes wait for room; a line that can take bytes would otherwise
            // end every sleep at once.
            if (m_waitWritable)
                lineEvents |= POLLOUT;
        }
        pollfd fds[2] = {{m_master, lineEvents, 0}, {m_wake[0], POLLIN, 0}};
        if (ppoll(fds, 2, due ? &timeout : nullptr, nullptr) < 0 && errno != EINTR)
            break;
        if (fds[1].revents & POLLIN) {
            char drain[64];
            while (::read(m_wake[0], drain, sizeof drain) > 0) {
            }
        }
        // Held to the end of the pass, as the functions below do not lock. In this order an
        // unpaced query is read, answered and sent within one pass.
        Lock lock(m_lock);
        if (fds[0].revents & POLLOUT)
            m_waitWritable = false;
        if (fds[0].revents & POLLIN)
            receive(Clock::now());
        runDue(Clock::now());
        sendDue(Clock::now());
    }
}

std::optional<VexaSimulator::Clock::time_point> VexaSimulator::nextDue() const {
    std::optional<Clock::time_point> due = m_nextSaveKey;
    auto earlier = [&due](Clock::time_point t) {
        if (!due || t < *due)
            due = t;
    };
    if (!m_commands.empty())
        earlier(m_commands.front().first);
    // While the line is full, POLLOUT ends the sleep; counting the overdue bytes here would keep
    // the loop spinning.
    if (!m_output.empty() && !m_waitWritable)
        earlier(m_output.front().first);
    if (m_saveKeyPressed || (m_flood && m_output.empty()))
        earlier(Clock::now());
    return due;
}

// Bytes come in at once through the pseudo-terminal; with pacing each one is
// taken as arriving one byte time after the one before, as on a real line.
void VexaSimulator::receive(Clock::time_point now) {
    char bytes[512];
    const ssize_t count = ::read(m_master, bytes, sizeof bytes);
    for (ssize_t i = 0; i < count; ++i) {
        // At 9600 baud two bytes read together at time t count as arriving at t + 1.04 ms and t +
        // 2.08 ms. A command gets the time of its CR.
        m_lastArrival = std::max(now, m_lastArrival) + m_byteTime;
        const char byte = bytes[i];
        if (byte == '\r') {
            m_commands.emplace_back(m_lastArrival, m_line);
            m_line.clear();
        } else if (byte != '\n' && m_line.size() < maxCommandLength) {
            m_line.append(byte);
        }
    }
    if (count > 0) {
        m_received.append(bytes, count);
        if (m_received.size() > receivedKept)
            m_received.remove(0, m_received.size() - receivedKept);
    }
}

void VexaSimulator::runDue(Clock::time_point now) {
    while (!m_commands.empty() && m_commands.front().first <= now) {
        const auto [at, command] = m_commands.front();
        m_commands.pop_front();
        execute(command, at);
    }
    if (m_saveKeyPressed) {
        m_saveKeyPressed = false;
        queueSaveKeyReport(now);
    }
    if (m_nextSaveKey && *m_nextSaveKey <= now) {
        // Counts from the planned time, so small delays do not add up: with 100 ms, a report due
        // at 1000 and made at 1030 is followed by one at 1100. Made at 1250, the next is due at
        // 1250, and the others missed are not made up.
        m_nextSaveKey = std::max(*m_nextSaveKey + m_saveKeyInterval, now);
        queueSaveKeyReport(now);
    }
    if (m_flood && m_output.empty()) {
        queueSaveKeyReport(now);
        m_floodOnItsWay = true;
    }
}

// Values and zeroing use the time the command arrived, not the time it is handled. A zero command
// gets no reply, an empty line is ignored, and anything else unknown, lower-case letters included,
// gets "?".
void VexaSimulator::execute(const QByteArray& command, Clock::time_point at) {
    if (command.size() == 1 && axisIndex(command[0]) >= 0) {
        answerQuery(axisIndex(command[0]), at);
    } else if (command.size() == 3 && command[0] == 'M' && command[2] == '0' &&
               (command[1] == '*' || axisIndex(command[1]) >= 0)) {
        for (int axis = 0; axis < 4; ++axis)
            if (command[1] == '*' || command[1] == axisLetters[axis])
                m_axes[axis] = {0, at, m_axes[axis].speed};
    } else if (!command.isEmpty()) {
        queue("?\r\n", at);
    }
}

void VexaSimulator::answerQuery(int axis, Clock::time_point at) {
    QByteArray line = replyLine(' ', axis, at);
    switch (m_fault) {
    case Fault::None:
    case Fault::Silence:
        break;
    case Fault::ErrorReplies:
        line[0] = '?';
        break;
    case Fault::Noise:
        queue(noiseLine(), at);
        break;
    case Fault::AxisNoise:
        queue(axisNoiseLine(), at);
        break;
    case Fault::Overlong:
        // A usual line has 15 bytes, so a blank and 286 '#' go in before its CR LF: 300 characters
        // and then the line end.
        line.insert(line.size() - 2, ' ' + QByteArray(overlongLength - line.size() + 1, '#'));
        break;
    }
    queue(line, at);
    if (m_fault != Fault::Silence)
        ++m_answered;
}

// The '>' line for X opens the report; the other axes follow in order.
void VexaSimulator::queueSaveKeyReport(Clock::time_point at) {
    if (m_fault != Fault::Silence)
        ++m_reports;
    // All four lines use the same time, so a report shows the axes at one moment even when they
    // move.
    for (int axis = 0; axis < 4; ++axis)
        queue(replyLine(axis == 0 ? '>' : ' ', axis, at), at);
}

// For -12345 on X and a blank marker this gives " X    -12.345" and CR LF.
QByteArray VexaSimulator::replyLine(char marker, int axis, Clock::time_point at) const {
    return marker + QByteArray(1, axisLetters[axis]) + ' ' +
           formatThousandths(positionAt(axis, at)).rightJustified(10) + "\r\n";
}

QByteArray VexaSimulator::noiseLine() {
    std::uniform_int_distribution<int> length(1, 32), byte(0, 255);
    QByteArray line;
    // A line feed is drawn again, not counted, so the noise stays one line of exactly n bytes
    // before its end.
    for (int n = length(m_random); line.size() < n;)
        if (const char c = char(byte(m_random)); c != '\n')
            line.append(c);
    return line + '\n';
}

// Passes the reply test: column 0 a blank or, one time in four, the '>' that
// opens a save-key report; column 1 an axis letter; then a blank and random
// bytes, so the value word is whatever they make.
QByteArray VexaSimulator::axisNoiseLine() {
    std::uniform_int_distribution<int> marker(0, 3), axis(0, 3);
    const QByteArray head =
        QByteArray(1, marker(m_random) == 0 ? '>' : ' ') + axisLetters[axis(m_random)] + ' ';
    return head + noiseLine();
}

void VexaSimulator::queue(const QByteArray& bytes, Clock::time_point at) {
    if (m_fault == Fault::Silence)
        return;
    for (const char byte : bytes) {
        // A byte follows the last one queued, or starts at `at` if the line has been idle since.
        // At 9600 baud a 15-byte reply thus takes about 15.6 ms.
        m_lastDue = std::max(at, m_lastDue) + m_byteTime;
        m_output.emplace_back(m_lastDue, byte);
    }
}

// Bytes that no one takes (the program has the line closed and its input
// queue is full) are lost, as they would be on a real line; during a flood
// they wait until the line takes them, also once it has stopped, so that
// each report counted arrives.
void VexaSimulator::sendDue(Clock::time_point now) {
    if (m_waitWritable)
        return;
    QByteArray chunk;
    while (!m_output.empty() && m_output.front().first <= now) {
        chunk.append(m_output.front().second);
        m_output.pop_front();
    }
    if (chunk.isEmpty())
        return;
    const ssize_t result = ::write(m_master, chunk.constData(), chunk.size());
    // A short write or EAGAIN means there is no room. After any other error the bytes are dropped,
    // during a flood too.
    const bool lineFull = result >= 0 || errno == EAGAIN;
    const qsizetype written = std::max<ssize_t>(result, 0);
    if (m_floodOnItsWay && lineFull && written < chunk.size()) {
        // Put back from the last to the first, so that they keep their order at the front: of
        // "ABCD" with one byte written, D, C and B go in and "BCD" is next.
        for (qsizetype i = chunk.size() - 1; i >= written; --i)
            m_output.emplace_front(now, chunk[i]);
        m_waitWritable = true;
    } else if (m_output.empty()) {
        m_floodOnItsWay = false;
    }
}
