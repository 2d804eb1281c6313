/*
 * Runs a SerialChannel on a fake port and a fake clock, so that time-outs and waits can be
 * scripted and counted exactly. A test opens the port through the channel where it needs one,
 * feeds input or raises a stop in the shared AcquisitionState, and then calls the channel.
 * Afterwards it compares what the channel returned with what the fakes recorded: reads, writes,
 * closes and sleeps. Many tests check that something did not happen, such as a read after a stop
 * or a write without a port.
 */
#include "core/device/serialchannel.h"
#include "fakeport.h"

#include <QTest>

using namespace Qt::StringLiterals;

// One call of readReplyLine: its result, the line it read, and whether the
// line ended because no more bytes came.
struct LineRead {
    char axis = 0;
    QByteArray line;
    bool quiet = false;
    bool operator==(const LineRead&) const = default;
};
Q_DECLARE_METATYPE(LineRead)
char* toString(const LineRead& read) {
    // A missing axis is shown as '0' and the line is percent-encoded, so NUL and control bytes
    // stay readable in a failure message.
    const char axis = read.axis ? read.axis : '0';
    return QTest::toString("'"_ba + axis + "' " + read.line.toPercentEncoding() +
                           (read.quiet ? " (quiet)" : ""));
}

class TestSerialChannel : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void readsLines_data();
    void readsLines();
    void smallCapacityLeavesLineAlone();
    void nothingWithoutUsablePort_data();
    void nothingWithoutUsablePort();
    void writesCommands_data();
    void writesCommands();
    void sendsZeroCommands_data();
    void sendsZeroCommands();
    void stopLeavesPortAlone();
    void stopDuringLineEndsIt();
    void opensPort_data();
    void opensPort();

  private:
    // The members go in reverse order when the test object is destroyed, so the channel is gone
    // before the state, port and clock it was built on.
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<FakePort> m_port;
    std::unique_ptr<AcquisitionState> m_state;
    std::unique_ptr<SerialChannel> m_channel;
    void openPort();
};

// QTest calls this before each test and each data row, so counts, or a stop once seen, do not
// carry over into the next row.
void TestSerialChannel::init() {
    m_clock = std::make_unique<FakeClock>();
    m_port = std::make_unique<FakePort>(*m_clock);
    m_state = std::make_unique<AcquisitionState>();
    m_channel = std::make_unique<SerialChannel>(*m_state, *m_port, *m_clock);
}

void TestSerialChannel::openPort() {
    QVERIFY(m_channel->open("COM1", 9600));
}

void TestSerialChannel::readsLines_data() {
    // Chunks of input with a pause longer than a read waits between them.
    QTest::addColumn<QList<QByteArray>>("input");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QList<LineRead>>("reads");

    using Chunks = QList<QByteArray>;
    using Reads = QList<LineRead>;
    // The first read ends at the LF and is not quiet. The second finds no more input, so it gives
    // an empty line that is quiet.
    QTest::newRow("reply with CR LF")
        << Chunks{"+X 12.5 mm\r\n"} << 256 << Reads{{'X', "+X 12.5 mm"}, {0, "", true}};
    // An empty line that did arrive is told from silence by the quiet flag alone, which stays
    // false here.
    QTest::newRow("CR LF alone") << Chunks{"\r\n"} << 256 << Reads{{0, ""}};
    QTest::newRow("one byte") << Chunks{"X\n"} << 256 << Reads{{0, "X"}};
    QTest::newRow("error reply") << Chunks{"?X 1\r\n"} << 256 << Reads{{0, "?X 1"}};
    QTest::newRow("CR dropped anywhere")
        << Chunks{"\r \rW\r 1\r\r\n"} << 256 << Reads{{'W', " W 1"}};
    // Only LF ends a line. The CR is dropped and the read waits on, yet the line gathered so far
    // still gets its axis.
    QTest::newRow("CR without LF waits for the time-out")
        << Chunks{" Y 2\r"} << 256 << Reads{{'Y', " Y 2", true}};
    QTest::newRow("lines one after another")
        << Chunks{">X 1\r\n Y 2\r\n"} << 256 << Reads{{'X', ">X 1"}, {'Y', " Y 2"}};
    QTest::newRow("NUL bytes kept")
        << Chunks{QByteArray("\0Z 3\0\n", 6)} << 256 << Reads{{'Z', QByteArray("\0Z 3\0", 5)}};
    const QByteArray longLine = " X " + QByteArray(297, '7');
    // Capacity 256 yields at most 255 bytes. The first read stops there without a time-out; the
    // other 45 bytes come as a line of their own, with a digit in column 1 and therefore no axis.
    QTest::newRow("300 bytes, capacity 256")
        << Chunks{longLine} << 256
        << Reads{{'X', longLine.first(255)}, {0, longLine.sliced(255), true}};
    // The tail of a broken line is not joined to its start: 2.5 arrives as a new line without an
    // axis.
    QTest::newRow("time-out mid-line ends it")
        << Chunks{" X 1", "2.5\r\n"} << 256 << Reads{{'X', " X 1", true}, {0, "2.5"}};
    // Capacity 2 leaves room for one byte per read, and a line of one byte has no column 1 to hold
    // a letter.
    QTest::newRow("capacity 2") << Chunks{" X 1\n"} << 2
                                << Reads{{0, " "}, {0, "X"}, {0, " "}, {0, "1"}};
}

void TestSerialChannel::readsLines() {
    QFETCH(QList<QByteArray>, input);
    QFETCH(int, capacity);
    QFETCH(QList<LineRead>, reads);
    openPort();
    // All input is queued before the first read. The pause after the last chunk lets a further
    // read time out as well.
    for (const QByteArray& chunk : input) {
        m_port->feed(chunk);
        m_port->pause();
    }

    QList<LineRead> got;
    // The row sets the number of calls; input left after the last one, such as the LF in the
    // capacity 2 row, is not looked at.
    for (qsizetype i = 0; i < reads.size(); ++i) {
        LineRead read;
        read.axis = m_channel->readReplyLine(read.line, capacity);
        // The flag describes the latest read, so it is fetched before the next call.
        read.quiet = m_channel->lineEndedQuiet();
        got.append(read);
    }
    QCOMPARE(got, reads);
}

void TestSerialChannel::smallCapacityLeavesLineAlone() {
    openPort();
    m_port->feed(" X 1\n");
    // Capacity counts one more than the bytes it yields, so 1 leaves room for none. The preset
    // text shows that the caller's line is not even cleared.
    QByteArray line = "kept";
    QCOMPARE(m_channel->readReplyLine(line, 1), '\0');
    QCOMPARE(line, "kept"_ba);
    QCOMPARE(m_port->reads, 0);
}

void TestSerialChannel::nothingWithoutUsablePort_data() {
    QTest::addColumn<Port::OpenResult>("openResult");
    QTest::addColumn<bool>("tryOpen");
    QTest::addColumn<bool>("vanish");

    QTest::newRow("never opened") << Port::OpenResult::Opened << false << false;
    QTest::newRow("open failed") << Port::OpenResult::Unavailable << true << false;
    QTest::newRow("device vanished") << Port::OpenResult::Opened << true << true;
}

void TestSerialChannel::nothingWithoutUsablePort() {
    QFETCH(Port::OpenResult, openResult);
    QFETCH(bool, tryOpen);
    QFETCH(bool, vanish);
    m_port->openResult = openResult;
    if (tryOpen)
        m_channel->open("COM1", 9600);
    if (vanish)
        m_port->vanish();
    // A complete line is waiting, so a channel that did reach the port would return X and count
    // reads.
    m_port->feed(" X 1\r\n");
    const qint64 before = m_clock->now;

    QByteArray line;
    QCOMPARE(m_channel->readReplyLine(line, 256), '\0');
    QVERIFY(m_channel->lineEndedQuiet());
    m_channel->writeCommand("X");
    // Selector 4 is valid and sends a command on an open port, so an empty write list here is due
    // to the port.
    m_channel->sendZeroCommand(4);
    QCOMPARE(m_port->reads, 0);
    QCOMPARE(m_port->writes, QList<QByteArray>{});
    // The clock has not moved: without a usable port the read returns at once instead of waiting
    // for its time-out.
    QCOMPARE(m_clock->now, before);
    QCOMPARE(m_channel->portUsable(), false);
}

void TestSerialChannel::writesCommands_data() {
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("sent");

    QTest::newRow("query with CR") << "X\r"_ba
                                   << "\x58\x0D"_ba;
    QTest::newRow("CR appended") << "Y"_ba
                                 << "Y\r"_ba;
    // A CR anywhere in the command is enough to stop another being appended, so this one goes out
    // ending in Z.
    QTest::newRow("CR in the middle") << "M\rZ"_ba
                                      << "M\rZ"_ba;
    QTest::newRow("CR first") << "\rW"_ba
                              << "\rW"_ba;
    QTest::newRow("empty command") << ""_ba
                                   << "\r"_ba;
}

void TestSerialChannel::writesCommands() {
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, sent);
    openPort();
    m_channel->writeCommand(command);
    // The list has a single entry, so the command and its CR must leave in one write.
    QCOMPARE(m_port->writes, QList<QByteArray>{sent});
}

void TestSerialChannel::sendsZeroCommands_data() {
    QTest::addColumn<int>("selector");
    QTest::addColumn<QList<QByteArray>>("sent");

    QTest::newRow("X") << 0 << QList<QByteArray>{"MX0\r"};
    QTest::newRow("W") << 3 << QList<QByteArray>{"MW0\r"};
    QTest::newRow("all") << 4 << QList<QByteArray>{"\x4D\x2A\x30\x0D"};
    // writeCommand() turns an empty command into a lone CR, so a selector out of range has to be
    // dropped before it gets there.
    QTest::newRow("5 sends nothing") << 5 << QList<QByteArray>{};
    QTest::newRow("-1 sends nothing") << -1 << QList<QByteArray>{};
}

void TestSerialChannel::sendsZeroCommands() {
    QFETCH(int, selector);
    QFETCH(QList<QByteArray>, sent);
    openPort();
    m_channel->sendZeroCommand(selector);
    QCOMPARE(m_port->writes, sent);
}

void TestSerialChannel::stopLeavesPortAlone() {
    openPort();
    m_port->feed(" X 1\r\n");
    m_state->stopRequested = true;

    QByteArray line;
    QCOMPARE(m_channel->readReplyLine(line, 256), '\0');
    m_channel->writeCommand("X\r");
    QCOMPARE(m_port->reads, 0);
    QCOMPARE(m_port->writes, QList<QByteArray>{});
    QVERIFY(m_channel->stopping());

    // A stop once seen holds even if the flag were dropped again.
    m_state->stopRequested = false;
    QVERIFY(m_channel->stopping());
}

void TestSerialChannel::stopDuringLineEndsIt() {
    openPort();
    m_port->feed(" X 12.5\r\n");
    // Raises the stop once the port has counted four reads, partway through the eight bytes fed.
    m_port->beforeCall = [this] {
        if (m_port->reads == 4)
            m_state->stopRequested = true;
    };

    QByteArray line;
    // The part of the line already read is thrown away, not returned as a short line, and the
    // count below shows that no read follows the stop.
    QCOMPARE(m_channel->readReplyLine(line, 256), '\0');
    QCOMPARE(line, QByteArray());
    QCOMPARE(m_port->reads, 4);
}

void TestSerialChannel::opensPort_data() {
    QTest::addColumn<PortHandleState>("before");
    QTest::addColumn<Port::OpenResult>("result");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<int>("status");
    QTest::addColumn<PortHandleState>("after");
    QTest::addColumn<int>("closes");
    QTest::addColumn<QList<int>>("waits");

    using H = PortHandleState;
    using R = Port::OpenResult;
    QTest::newRow("first open") << H::None << R::Opened << true << 0 << H::Valid << 0
                                << QList<int>{};
    // The wait depends on whether an open was tried before, the close on whether that open
    // succeeded. This row needs both, the next one only the wait.
    QTest::newRow("reopen closes and waits")
        << H::Valid << R::Opened << true << 0 << H::Valid << 1 << QList<int>{100};
    QTest::newRow("after a failed open: wait, nothing to close")
        << H::Invalid << R::Opened << true << 0 << H::Valid << 0 << QList<int>{100};
    QTest::newRow("missing port") << H::None << R::Unavailable << false << 2 << H::Invalid << 0
                                  << QList<int>{};
    QTest::newRow("held port") << H::None << R::AccessDenied << false << 4 << H::Invalid << 0
                               << QList<int>{};
    // The old port is closed before the new open is tried, so a failure leaves no port open.
    QTest::newRow("reopen fails") << H::Valid << R::Unavailable << false << 2 << H::Invalid << 1
                                  << QList<int>{100};
}

void TestSerialChannel::opensPort() {
    QFETCH(PortHandleState, before);
    QFETCH(Port::OpenResult, result);
    if (before != PortHandleState::None) {
        // The earlier state is reached by a real open() call, successful or failed, so channel,
        // port and state agree with each other.
        m_port->openResult = before == PortHandleState::Valid ? Port::OpenResult::Opened
                                                              : Port::OpenResult::Unavailable;
        m_channel->open("COM1", 9600);
        // Only waits of the open under test should count. Closes need no reset, since a first open
        // makes none.
        m_clock->sleeps.clear();
    }
    // Leaves an old status behind, which open() has to replace with its own result.
    m_state->portStatus = PortProblem::Silent;
    m_state->reopenRequested = true;
    m_port->openResult = result;

    QTEST(m_channel->open("COM7", 115200), "opened");
    QTEST(m_state->portStatus.load().toInt(), "status");
    QTEST(m_state->portHandle.load(), "after");
    QTEST(m_port->closes, "closes");
    QTEST(m_clock->sleeps, "waits");
    // The request belongs to the cycle, which takes it before it reads the
    // settings; one raised while the port opens stays for the next cycle.
    QCOMPARE(m_state->reopenRequested.load(), true);
    // The setup may have opened COM1 already, so the last entry is the one that belongs to this
    // call.
    QCOMPARE(m_port->openedNames.last(), "COM7"_ba);
    QCOMPARE(m_port->openedRates.last(), 115200);
    QCOMPARE(m_channel->portUsable(), m_port->isOpen());
}

QTEST_GUILESS_MAIN(TestSerialChannel)
#include "tst_serialchannel.moc"
