#include "core/device/acquisitioncycle.h"
#include "core/device/replyline.h"
#include "core/device/serialchannel.h"
#include "core/settings/settings.h"
#include "fakeport.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

QList<QByteArray> listOf(const AxisTexts& texts) {
    return {texts.begin(), texts.end()};
}

template <std::size_t N> QByteArray bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

class RecordingOutput final : public AcquisitionOutput {
  public:
    void showReadout(int axis, const QByteArray& text) override { shown[axis].append(text); }
    void takePoint(const AxisTexts& valueTexts) override { points.append(listOf(valueTexts)); }
    void showConnection(const ConnectionInfo& connection) override {
        connections.append(connection);
    }
    QByteArray lastShown(int axis) const {
        return shown[axis].isEmpty() ? QByteArray() : shown[axis].last();
    }
    qsizetype shownCount() const {
        qsizetype count = 0;
        for (const auto& texts : shown)
            count += texts.size();
        return count;
    }

    std::array<QList<QByteArray>, AxisCount> shown;
    QList<QList<QByteArray>> points;
    QList<ConnectionInfo> connections;
};

// A cycle on a scripted port. Its controller answers each query with a blank,
// the axis letter, a blank and the axis' value, unless it is silent or a reply
// is queued for the next query.
class Rig {
  public:
    explicit Rig(int axes = 4) {
        settings.axisCount = axes;
        settings.baudRate = 9600;
        settings.setPortName("COM1");
        state.reopenRequested = true;
        port.onWrite = [this](const QByteArray& command) { answer(command); };
        cycle.begin();
    }

    // Runs cycles until `done` holds; false when it never did.
    bool runUntil(const std::function<bool()>& done, int limit = 5000) {
        for (int i = 0; i < limit && !done(); ++i)
            if (!cycle.runCycle())
                break;
        return done();
    }
    void runCycles(int count) {
        for (int i = 0; i < count; ++i)
            cycle.runCycle();
    }
    // Runs cycles until the clock reaches `end`; the number of cycles it took,
    // given up after 100,000 so that a cycle that never waits cannot hang.
    int cyclesUntil(qint64 end) {
        int turns = 0;
        while (clock.now < end && turns < 100'000) {
            cycle.runCycle();
            ++turns;
        }
        return turns;
    }
    // The axis letters of the queries sent so far.
    QByteArray queries() const {
        QByteArray letters;
        for (const QByteArray& command : port.writes)
            if (command.size() == 2)
                letters += command[0];
        return letters;
    }
    QList<QByteArray> zeroCommands() const {
        QList<QByteArray> commands;
        for (const QByteArray& command : port.writes)
            if (command.startsWith('M'))
                commands.append(command);
        return commands;
    }
    bool allValuesShown() const {
        for (int axis = 0; axis < settings.axisCount; ++axis)
            if (output.lastShown(axis) != "   " + values[axis] + "  ")
                return false;
        return true;
    }

    FakeClock clock;
    FakePort port{clock};
    AcquisitionState state;
    Settings settings;
    RecordingOutput output;
    AcquisitionCycle cycle{state, settings, port, clock, output};

    std::array<QByteArray, AxisCount> values{"1.000", "2.000", "3.000", "4.000"};
    bool silent = false;
    QByteArray queuedReply;
    // While set, what reaches the port in place of each reply.
    std::function<void(const QByteArray& reply)> disturb;

  private:
    void answer(const QByteArray& command) {
        const int axis = command.size() == 2 ? axisOfLetter(command[0]) : -1;
        if (axis < 0)
            return;
        const QByteArray reply = ' ' + command.first(1) + ' ' + values[axis] + "\r\n";
        if (!queuedReply.isEmpty())
            port.feed(std::exchange(queuedReply, {}));
        else if (silent)
            return;
        else if (disturb)
            disturb(reply);
        else
            port.feed(reply);
    }
};

} // namespace

class TestAcquisitionCycle : public QObject {
    Q_OBJECT
  private slots:
    void axisInErrorStarvesNoOther();
    void queriesAxesInTurn_data();
    void queriesAxesInTurn();
    void fewerAxesClearTheReadout();
    void zeroRequests_data();
    void zeroRequests();
    void changeDuringOpenIsOpened_data();
    void changeDuringOpenIsOpened();
    void silenceAfterOpen_data();
    void silenceAfterOpen();
    void silenceAfterAnswers();
    void refreshShowsOnlyChanges();
    void replyForAnotherAxis();
    void longReadoutIsShortened();
    void saveKeyReport_data();
    void saveKeyReport();
    void reportsInQuickSuccession_data();
    void reportsInQuickSuccession();
    void reopenEndsReport();
    void surplusLinesLeaveNoBacklog_data();
    void surplusLinesLeaveNoBacklog();
    void floodOfUnusableLinesShowsSilence();
    void stopEndsTheCycle_data();
    void stopEndsTheCycle();
    void stopBeforeStart();
    void clockSetBack_data();
    void clockSetBack();
    void holdRestsAndReleases();
    void noPortRests();
    void vanishedPortShowsSilenceAndReopens();
    void connectionStates_data();
    void connectionStates();
    void missingPortIsTriedEverySecond();
    void survivesAnyInput_data();
    void survivesAnyInput();
};

// One axis that always answers with an error reply: the others are still
// polled in turn and shown, and the controller never counts as silent.
void TestAcquisitionCycle::axisInErrorStarvesNoOther() {
    Rig rig(4);
    QVERIFY(rig.runUntil([&] { return rig.allValuesShown(); }));
    rig.disturb = [&](const QByteArray& reply) {
        rig.port.feed(reply.startsWith(" W") ? "?W 1\r\n"_ba : reply);
    };
    const qsizetype before = rig.queries().size();
    const qint64 start = rig.clock.now;
    rig.runCycles(400);
    QCOMPARE(rig.queries().mid(before).count('X'), 100);
    QCOMPARE(rig.state.portStatus.load(), PortStatus());
    QCOMPARE(rig.output.lastShown(AxisX), "   1.000  "_ba);
    QCOMPARE(rig.output.lastShown(AxisZ), "   3.000  "_ba);
    // An error reply costs no read time-out.
    QVERIFY(rig.clock.now - start < 400 * SerialChannel::readTimeoutMs / 10);
}

void TestAcquisitionCycle::queriesAxesInTurn_data() {
    QTest::addColumn<int>("axes");
    QTest::addColumn<QByteArray>("queries");

    QTest::newRow("1 axis") << 1 << "XXXXXXXX"_ba;
    QTest::newRow("2 axes") << 2 << "YXYXYXYX"_ba;
    QTest::newRow("3 axes") << 3 << "YZXYZXYZ"_ba;
    QTest::newRow("4 axes") << 4 << "YZWXYZWX"_ba;
}

void TestAcquisitionCycle::queriesAxesInTurn() {
    QFETCH(int, axes);
    Rig rig(axes);
    rig.runCycles(8);
    QTEST(rig.queries(), "queries");
    QCOMPARE(rig.port.openedNames, QList<QByteArray>{"COM1"});
    QCOMPARE(rig.port.openedRates, QList<qint32>{9600});
}

void TestAcquisitionCycle::fewerAxesClearTheReadout() {
    Rig rig(4);
    QVERIFY(rig.runUntil([&] { return rig.allValuesShown(); }));
    const qsizetype queriesBefore = rig.queries().size();

    rig.settings.axisCount = 2;
    rig.runCycles(1);
    // The switch blanks every axis; only Y has been queried since.
    for (const int axis : {AxisX, AxisZ, AxisW})
        QCOMPARE(rig.state.readoutText[axis], QByteArray());
    QVERIFY(rig.runUntil([&] {
        return rig.output.lastShown(AxisZ) == "  " && rig.output.lastShown(AxisW) == "  ";
    }));
    QVERIFY(rig.runUntil([&] { return rig.allValuesShown(); }));
    rig.runCycles(30);

    QCOMPARE(rig.queries().sliced(queriesBefore).first(4), "YXYX"_ba);
    QCOMPARE(rig.output.lastShown(AxisZ), "  "_ba);
    QCOMPARE(rig.output.lastShown(AxisW), "  "_ba);
    // The value texts stay for taking points.
    QCOMPARE(listOf(rig.state.valueTexts()), listOf(rig.values));
}

void TestAcquisitionCycle::zeroRequests_data() {
    QTest::addColumn<int>("axes");
    QTest::addColumn<QByteArray>("requests"); // '*' zero all
    QTest::addColumn<bool>("reopen");
    QTest::addColumn<QList<QByteArray>>("sent");

    QTest::newRow("zero all over single axes")
        << 4 << "X*YZW"_ba << false << QList<QByteArray>{"M*0\r"};
    QTest::newRow("zero all with one axis") << 1 << "*"_ba << false << QList<QByteArray>{"M*0\r"};
    QTest::newRow("single axes in order X, Y, Z, W")
        << 4 << "WZYX"_ba << false << QList<QByteArray>{"MX0\r", "MY0\r", "MZ0\r", "MW0\r"};
    QTest::newRow("Y with one axis") << 1 << "Y"_ba << false << QList<QByteArray>{};
    QTest::newRow("Z with two axes") << 2 << "XZ"_ba << false << QList<QByteArray>{"MX0\r"};
    QTest::newRow("W with three axes") << 3 << "ZW"_ba << false << QList<QByteArray>{"MZ0\r"};
    QTest::newRow("reopen drops them") << 4 << "*XW"_ba << true << QList<QByteArray>{};
}

void TestAcquisitionCycle::zeroRequests() {
    QFETCH(int, axes);
    QFETCH(QByteArray, requests);
    QFETCH(bool, reopen);
    Rig rig(axes);
    rig.runCycles(1);

    // Each button pressed twice before the cycle comes round.
    for (int press = 0; press < 2; ++press)
        for (const char request : requests) {
            if (request == '*')
                rig.state.zeroAllRequest = true;
            else
                rig.state.zeroRequest[axisOfLetter(request)] = true;
        }
    rig.state.reopenRequested = reopen;
    rig.runCycles(3);

    QTEST(rig.zeroCommands(), "sent");
    QCOMPARE(rig.state.zeroAllRequest.load(), false);
    for (const auto& request : rig.state.zeroRequest)
        QCOMPARE(request.load(), false);
    QCOMPARE(rig.port.openedNames.size(), reopen ? 2 : 1);
    // A zero command goes out before the cycle's query.
    if (!rig.zeroCommands().isEmpty())
        QCOMPARE(rig.port.writes.at(1), rig.zeroCommands().first());
}

void TestAcquisitionCycle::changeDuringOpenIsOpened_data() {
    QTest::addColumn<bool>("firstOpen");
    QTest::addColumn<bool>("inCloseWait"); // else inside the open call itself
    QTest::addColumn<QList<QByteArray>>("names");
    QTest::addColumn<QList<qint32>>("rates");

    QTest::newRow("COM2, then 19200 baud during the close wait")
        << false << true << QList<QByteArray>{"COM1", "COM2", "COM2"}
        << QList<qint32>{9600, 9600, 19200};
    QTest::newRow("COM2, then 19200 baud during the open")
        << false << false << QList<QByteArray>{"COM1", "COM2", "COM2"}
        << QList<qint32>{9600, 9600, 19200};
    QTest::newRow("19200 baud during the first open")
        << true << false << QList<QByteArray>{"COM1", "COM1"} << QList<qint32>{9600, 19200};
}

// The operator picks a new baud rate from the menu while the cycle is opening
// the port for an earlier change: the port ends up open with both changes.
void TestAcquisitionCycle::changeDuringOpenIsOpened() {
    QFETCH(bool, firstOpen);
    QFETCH(bool, inCloseWait);
    Rig rig(4);
    if (!firstOpen) {
        rig.runCycles(1);
        rig.settings.setPortName("COM2");
        rig.state.reopenRequested = true;
    }
    bool changed = false;
    const auto chooseRate = [&] {
        if (changed)
            return;
        changed = true;
        rig.settings.baudRate = 19200;
        rig.state.reopenRequested = true;
    };
    if (inCloseWait)
        rig.clock.duringSleep = chooseRate;
    else
        rig.port.duringOpen = chooseRate;

    rig.runCycles(3);
    QVERIFY(changed);
    QTEST(rig.port.openedNames, "names");
    QTEST(rig.port.openedRates, "rates");
    QCOMPARE(rig.state.reopenRequested.load(), false);
    QVERIFY(rig.runUntil([&] { return rig.allValuesShown(); }));
}

void TestAcquisitionCycle::silenceAfterOpen_data() {
    QTest::addColumn<Port::OpenResult>("openResult");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("status");

    QTest::newRow("open port, silent controller") << Port::OpenResult::Opened << true << 1;
    QTest::newRow("missing port") << Port::OpenResult::Unavailable << true << 3;
    QTest::newRow("port held elsewhere") << Port::OpenResult::AccessDenied << true << 5;
    QTest::newRow("never opened: no port, no bit") << Port::OpenResult::Opened << false << 0;
}

void TestAcquisitionCycle::silenceAfterOpen() {
    QFETCH(Port::OpenResult, openResult);
    QFETCH(bool, open);
    Rig rig(4);
    rig.silent = true;
    rig.port.openResult = openResult;
    rig.state.reopenRequested = open;

    // Right after a reopen one check without a reply is silence; otherwise
    // two, 100 ms apart.
    const qint64 start = rig.clock.now;
    rig.runCycles(1);
    if (!open) {
        rig.runUntil([&] { return rig.clock.now >= start + AcquisitionCycle::checkPeriodMs; });
        rig.runCycles(1);
    }
    QTEST(rig.state.portStatus.load().toInt(), "status");
    for (int axis = AxisX; axis < AxisCount; ++axis)
        QCOMPARE(rig.output.shown[axis], QList<QByteArray>{"  "});

    rig.runCycles(20);
    QTEST(rig.state.portStatus.load().toInt(), "status");
    if (openResult != Port::OpenResult::Opened)
        QCOMPARE(rig.port.writes, QList<QByteArray>{});
}

void TestAcquisitionCycle::silenceAfterAnswers() {
    Rig rig(2);
    QVERIFY(rig.runUntil([&] { return rig.allValuesShown(); }));
    QCOMPARE(rig.state.portStatus.load(), PortStatus());

    // A silent cycle lasts a read time-out, so each one ends with a check.
    // The first silent check blanks only the axis just queried.
    rig.silent = true;
    const qint64 silentFrom = rig.clock.now;
    rig.runCycles(1);
    QCOMPARE(rig.clock.now - silentFrom, qint64(SerialChannel::readTimeoutMs));
    QCOMPARE(rig.state.portStatus.load(), PortStatus());
    const int queried = axisOfLetter(rig.queries().back());
    const int other = queried == AxisX ? AxisY : AxisX;
    QCOMPARE(rig.output.lastShown(queried), "  "_ba);
    QCOMPARE(rig.output.lastShown(other), "   " + rig.values[other] + "  ");
    rig.runCycles(1);
    QCOMPARE(rig.state.portStatus.load(), PortStatus(PortProblem::Silent));
    QCOMPARE(rig.output.lastShown(AxisX), "  "_ba);
    QCOMPARE(rig.output.lastShown(AxisY), "  "_ba);

    // Polling starts over at Y, and the first check with a reply clears the status.
    const qsizetype queriesBefore = rig.queries().size();
    rig.silent = false;
    rig.runCycles(1);
    QCOMPARE(rig.queries().sliced(queriesBefore), "Y"_ba);
    QVERIFY(rig.runUntil([&] { return rig.state.portStatus == PortStatus(); }));
    QVERIFY(rig.runUntil([&] { return rig.allValuesShown(); }));
}

void TestAcquisitionCycle::refreshShowsOnlyChanges() {
    Rig rig(2);
    QVERIFY(rig.runUntil([&] { return rig.allValuesShown(); }));
    rig.runCycles(100);
    rig.values[AxisX] = "-1.500";
    QVERIFY(rig.runUntil([&] { return rig.allValuesShown(); }));
    rig.runCycles(100);

    QCOMPARE(rig.output.shown[AxisX], (QList<QByteArray>{"  ", "   1.000  ", "   -1.500  "}));
    QCOMPARE(rig.output.shown[AxisY], QList<QByteArray>{"   2.000  "});
    QCOMPARE(rig.output.shown[AxisZ], QList<QByteArray>{"  "});
    QCOMPARE(rig.output.shown[AxisW], QList<QByteArray>{"  "});
}

void TestAcquisitionCycle::replyForAnotherAxis() {
    Rig rig(2);
    QVERIFY(rig.runUntil([&] { return rig.allValuesShown(); }));
    rig.silent = true; // only the queued line answers
    const qsizetype shownY = rig.output.shown[AxisY].size();

    // Every query is answered by a line for Z, an axis not in use.
    for (int i = 0; i < 40; ++i) {
        rig.queuedReply = "+Z 9.9\r\n";
        rig.runCycles(1);
    }
    QCOMPARE(rig.state.valueTexts()[AxisZ], "9.9"_ba);
    QCOMPARE(rig.state.valueTexts()[AxisY], "2.000"_ba);
    QCOMPARE(rig.output.shown[AxisZ], QList<QByteArray>{"  "});
    QCOMPARE(rig.state.portStatus.load(), PortStatus());
    // The queried axes keep the blank they got when they were queried.
    QCOMPARE(rig.output.shown[AxisY].sliced(shownY), QList<QByteArray>{"  "});
    QCOMPARE(rig.output.lastShown(AxisX), "  "_ba);
}

void TestAcquisitionCycle::longReadoutIsShortened() {
    Rig rig(1);
    rig.values[AxisX] = QByteArray(63, '8') + " mm " + QByteArray(180, 'c');
    rig.runCycles(1);
    const QByteArray expected = "   " + QByteArray(58, '8') + "  ";
    QCOMPARE(rig.output.lastShown(AxisX), expected);
    QCOMPARE(expected.size(), qsizetype(63));
    QCOMPARE(rig.state.valueTexts()[AxisX], QByteArray(63, '8'));
}

void TestAcquisitionCycle::saveKeyReport_data() {
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QList<QByteArray>>("point");

    QTest::newRow("X and Y named; Z, W from earlier replies")
        << ">X 5.0\r\n Y 6.0\r\n"_ba << QList<QByteArray>{"5.0", "6.0", "3.000", "4.000"};
    QTest::newRow("four lines in any order")
        << ">W 9\r\n Y 7\r\n+Z 8\r\n X 6\r\n"_ba << QList<QByteArray>{"6", "7", "8", "9"};
    QTest::newRow("a later line for the same axis wins")
        << ">X 5\r\n Y 6\r\n X 7\r\n"_ba << QList<QByteArray>{"7", "6", "3.000", "4.000"};
    QTest::newRow("an error reply ends it")
        << ">X 5\r\n?Y 6\r\n Z 8\r\n"_ba << QList<QByteArray>{"5", "2.000", "3.000", "4.000"};
    QTest::newRow("a line without an axis letter ends it")
        << ">X 5\r\n Q 6\r\n Z 8\r\n"_ba << QList<QByteArray>{"5", "2.000", "3.000", "4.000"};
    QTest::newRow("a one-word line is skipped")
        << ">X 5\r\n Y6\r\n Z 8\r\n"_ba << QList<QByteArray>{"5", "2.000", "8", "4.000"};
    QTest::newRow("the '>' line alone")
        << ">Y 0.5\r\n"_ba << QList<QByteArray>{"1.000", "0.5", "3.000", "4.000"};
    QTest::newRow("behind a noise line")
        << "\x8a\xff\x01\r\n>X 5\r\n Y 6\r\n"_ba << QList<QByteArray>{"5", "6", "3.000", "4.000"};
}

void TestAcquisitionCycle::saveKeyReport() {
    QFETCH(QByteArray, report);
    Rig rig(4);
    QVERIFY(rig.runUntil([&] { return rig.allValuesShown(); }));

    rig.queuedReply = report;
    QVERIFY(rig.runUntil([&] { return !rig.output.points.isEmpty(); }));
    rig.runCycles(50);
    QCOMPARE(rig.output.points.size(), qsizetype(1));
    QTEST(rig.output.points.first(), "point");
}

void TestAcquisitionCycle::reportsInQuickSuccession_data() {
    QTest::addColumn<int>("reports");
    QTest::addColumn<int>("periodMs"); // from the start of one report to the next

    // A report of four lines takes 36 to 40 ms at a byte a millisecond.
    QTest::newRow("back to back") << 5 << 0;
    QTest::newRow("50 ms apart") << 10 << 50;
    QTest::newRow("every 100 ms for 6 seconds") << 60 << 100;
    QTest::newRow("quiet just under a read time-out between") << 10 << 280;
}

// Save-key reports that follow each other faster than the line falls quiet:
// each gives its own point with its own values, the readout keeps showing
// them, the silence check finds the controller answering, and a zero request
// raised meanwhile is sent at once.
void TestAcquisitionCycle::reportsInQuickSuccession() {
    QFETCH(int, reports);
    QFETCH(int, periodMs);
    Rig rig(4);
    QVERIFY(rig.runUntil([&] { return rig.allValuesShown(); }));
    rig.silent = true; // the controller sends only the reports

    QList<QList<QByteArray>> expected;
    for (int i = 0; i < reports; ++i) {
        QList<QByteArray> values;
        QByteArray report;
        for (const char* axis : {">X ", " Y ", " Z ", " W "}) {
            values.append(QByteArray::number(10 * i + values.size() + 10) + ".5");
            report += axis + values.last() + "\r\n";
        }
        expected.append(values);
        rig.port.feed(report);
        rig.port.gap(periodMs - int(report.size()));
    }
    rig.port.pause();

    const qint64 start = rig.clock.now;
    const qsizetype shownBefore = rig.output.shown[AxisX].size();
    qint64 zeroRaisedAt = 0;
    qint64 zeroSentAt = 0;
    rig.port.beforeCall = [&] {
        if (!zeroRaisedAt && !rig.output.points.isEmpty()) {
            rig.state.zeroAllRequest = true;
            zeroRaisedAt = rig.clock.now;
        }
        if (!zeroSentAt && rig.zeroCommands() == QList<QByteArray>{"M*0\r"})
            zeroSentAt = rig.clock.now;
    };
    QVERIFY(rig.runUntil([&] { return rig.output.points.size() == reports; }));
    const qint64 end = rig.clock.now;
    QCOMPARE(rig.state.portStatus.load(), PortStatus());
    const QList<QByteArray> shown = rig.output.shown[AxisX].sliced(shownBefore);
    rig.silent = false;
    rig.runCycles(50);

    QCOMPARE(rig.output.points, expected);
    QVERIFY(zeroRaisedAt > 0 && zeroSentAt >= zeroRaisedAt);
    QVERIFY2(zeroSentAt - zeroRaisedAt <= periodMs + AcquisitionCycle::checkPeriodMs,
             QByteArray::number(zeroSentAt - zeroRaisedAt));
    // A new text at least every other check, or with every report when they are slower.
    const qint64 refreshes = (end - start) / (2 * AcquisitionCycle::checkPeriodMs);
    QVERIFY2(shown.size() >= std::min(qint64(reports - 1), refreshes),
             QByteArray::number(shown.size()));
    for (const QByteArray& text : shown)
        QVERIFY2(text.endsWith(".5  "), text.constData());
}

// A reopen while a report is read ends the report: its point is taken with
// what it brought, and the port is opened anew.
void TestAcquisitionCycle::reopenEndsReport() {
    Rig rig(4);
    QVERIFY(rig.runUntil([&] { return rig.allValuesShown(); }));
    rig.silent = true;
    rig.port.feed(">X 5\r\n");
    rig.port.gap(100);
    rig.port.feed(" Y 6\r\n");
    rig.runCycles(1);
    QCOMPARE(rig.output.points, QList<QList<QByteArray>>{});

    rig.state.reopenRequested = true;
    rig.runCycles(1);
    QCOMPARE(rig.port.openedNames.size(), qsizetype(2));
    QCOMPARE(rig.output.points, (QList<QList<QByteArray>>{{"5", "2.000", "3.000", "4.000"}}));
    rig.silent = false;
    rig.runCycles(50);
    QCOMPARE(rig.output.points.size(), qsizetype(1));
}

void TestAcquisitionCycle::surplusLinesLeaveNoBacklog_data() {
    QTest::addColumn<QByteArray>("ahead");  // sent before each reply
    QTest::addColumn<QByteArray>("behind"); // sent after it
    QTest::addColumn<int>("stretchTo");     // reply length before its CR LF; 0 keeps it
    QTest::addColumn<bool>("late");         // the reply comes only after a read time-out

    QTest::newRow("a noise line ahead") << "\x8a\xff 7\x01\r\n"_ba
                                        << ""_ba << 0 << false;
    QTest::newRow("an error reply ahead") << "?X 9.999\r\n"_ba
                                          << ""_ba << 0 << false;
    QTest::newRow("a one-word line ahead") << " Y9.999\r\n"_ba
                                           << ""_ba << 0 << false;
    QTest::newRow("a line for another axis ahead") << "+Z 9.999\r\n"_ba
                                                   << ""_ba << 0 << false;
    QTest::newRow("a blank line behind") << ""_ba
                                         << "\r\n"_ba << 0 << false;
    QTest::newRow("a line for the same axis behind") << ""_ba
                                                     << "dup"_ba << 0 << false;
    QTest::newRow("replies cut at 255 bytes") << ""_ba
                                              << ""_ba << 300 << false;
    QTest::newRow("replies of 600 bytes") << ""_ba
                                          << ""_ba << 600 << false;
    QTest::newRow("replies after the read time-out") << ""_ba
                                                     << ""_ba << 0 << true;
}

// A controller that sends more lines than it is asked for, for a while:
// once it sends one line a query again, each exchange reads the reply to its
// own query and leaves nothing waiting, so no axis is shown late or blank.
void TestAcquisitionCycle::surplusLinesLeaveNoBacklog() {
    QFETCH(QByteArray, ahead);
    QFETCH(QByteArray, behind);
    QFETCH(int, stretchTo);
    QFETCH(bool, late);
    Rig rig(4);
    QVERIFY(rig.runUntil([&] { return rig.allValuesShown(); }));

    rig.disturb = [&](QByteArray reply) {
        if (stretchTo > 0)
            reply.insert(reply.size() - 2, ' ' + QByteArray(stretchTo - reply.size() + 1, '#'));
        if (late)
            rig.port.pause();
        rig.port.feed(ahead + reply + (behind == "dup" ? reply : behind));
    };
    rig.runCycles(41);
    rig.disturb = nullptr;
    // The first exchange after the disturbance takes in what it left.
    rig.runCycles(1);

    for (int cycle = 0; cycle < 12; ++cycle) {
        rig.runCycles(1);
        const int queried = axisOfLetter(rig.queries().back());
        QCOMPARE(rig.port.pending(), qsizetype(0));
        QCOMPARE(rig.state.readoutText[queried], "   " + rig.values[queried]);
    }
    QVERIFY(rig.allValuesShown());
    QCOMPARE(rig.state.portStatus.load(), PortStatus());
    QCOMPARE(listOf(rig.state.valueTexts()), listOf(rig.values));
}

// Unusable lines that keep coming end each exchange after a bounded number of
// lines, so the silence check still runs and blanks the readout.
void TestAcquisitionCycle::floodOfUnusableLinesShowsSilence() {
    Rig rig(4);
    QVERIFY(rig.runUntil([&] { return rig.allValuesShown(); }));
    rig.silent = true;
    int fed = 0;
    rig.port.beforeCall = [&] {
        while (rig.port.pending() < 64 && fed < 100'000) {
            rig.port.feed("?X 1\r\n");
            ++fed;
        }
    };

    const qint64 start = rig.clock.now;
    QVERIFY(rig.runUntil([&] { return rig.state.portStatus == PortProblem::Silent; }, 100));
    QVERIFY2(rig.clock.now - start <= 1000, QByteArray::number(rig.clock.now - start));
    QVERIFY(rig.runUntil(
        [&] {
            for (int axis = AxisX; axis < AxisCount; ++axis)
                if (rig.output.lastShown(axis) != "  ")
                    return false;
            return true;
        },
        100));
}

void TestAcquisitionCycle::stopEndsTheCycle_data() {
    QTest::addColumn<int>("stopAtCall");
    QTest::addColumn<bool>("report");
    QTest::addColumn<bool>("pointTaken");

    // With a report queued, call 1 is the query, calls 2 to 25 read its 24
    // bytes, call 26 is the read that ends it and call 27 the next query.
    QTest::newRow("at a query") << 1 << false << false;
    QTest::newRow("waiting for a silent controller") << 2 << false << false;
    QTest::newRow("on the report's first line") << 4 << true << false;
    QTest::newRow("on a later report line") << 15 << true << false;
    QTest::newRow("at the read that ends the report") << 26 << true << false;
    QTest::newRow("at the query after the report") << 27 << true << true;
}

// A stop raised during the n-th port call: nothing more is read, sent, stored
// or shown, no point is taken from an unfinished report, the port is closed,
// and the cycle ends within a read time-out.
void TestAcquisitionCycle::stopEndsTheCycle() {
    QFETCH(int, stopAtCall);
    QFETCH(bool, report);
    Rig rig(4);
    rig.runCycles(4);
    if (report)
        rig.queuedReply = ">X 5\r\n Y 6\r\n Z 7\r\n W 8\r\n";
    else
        rig.silent = true;

    int calls = 0;
    qint64 stoppedAt = 0;
    qsizetype shownAtStop = 0;
    QList<QByteArray> valuesAtStop;
    rig.port.beforeCall = [&] {
        if (++calls != stopAtCall)
            return;
        rig.state.stopRequested = true;
        stoppedAt = rig.clock.now;
        shownAtStop = rig.output.shownCount();
        valuesAtStop = listOf(rig.state.valueTexts());
    };
    QVERIFY(!rig.runUntil([] { return false; }));
    const qint64 endedAt = rig.clock.now;
    rig.cycle.finish();

    QCOMPARE(calls, stopAtCall);
    QCOMPARE(rig.output.shownCount(), shownAtStop);
    QCOMPARE(listOf(rig.state.valueTexts()), valuesAtStop);
    QTEST(!rig.output.points.isEmpty(), "pointTaken");
    QCOMPARE(rig.port.closes, 1);
    QVERIFY(endedAt - stoppedAt <= SerialChannel::readTimeoutMs);
}

void TestAcquisitionCycle::stopBeforeStart() {
    Rig rig(4);
    rig.state.holdRequested = true;
    rig.state.stopRequested = true;
    rig.cycle.run();
    QCOMPARE(rig.port.openedNames, QList<QByteArray>{});
    QCOMPARE(rig.port.closes, 0);
    QCOMPARE(rig.output.shownCount(), qsizetype(0));
}

void TestAcquisitionCycle::clockSetBack_data() {
    QTest::addColumn<int>("setBackMs");
    QTest::addColumn<bool>("checkAtOnce");

    QTest::newRow("half a second: wait for the planned check") << 500 << false;
    QTest::newRow("more than a second: check at once") << 1500 << true;
    QTest::newRow("an hour: check at once") << 3'600'000 << true;
}

void TestAcquisitionCycle::clockSetBack() {
    QFETCH(int, setBackMs);
    QFETCH(bool, checkAtOnce);
    Rig rig(1);
    QVERIFY(rig.runUntil([&] { return rig.allValuesShown(); }));

    rig.clock.now -= setBackMs;
    const qint64 setBackAt = rig.clock.now;
    rig.values[AxisX] = "2.000";
    QVERIFY(rig.runUntil([&] { return rig.allValuesShown(); }));
    const qint64 waited = rig.clock.now - setBackAt;
    if (checkAtOnce)
        QVERIFY2(waited < AcquisitionCycle::checkPeriodMs, QByteArray::number(waited));
    else
        QVERIFY2(waited >= setBackMs, QByteArray::number(waited));

    // From then on the checks come every 100 ms again.
    const qint64 before = rig.clock.now;
    rig.values[AxisX] = "3.000";
    QVERIFY(rig.runUntil([&] { return rig.allValuesShown(); }));
    QVERIFY(rig.clock.now - before <= 2 * AcquisitionCycle::checkPeriodMs);
}

// While held the cycle touches neither port nor readout and rests in short
// slices; the first cycle after the release opens the port.
void TestAcquisitionCycle::holdRestsAndReleases() {
    Rig rig(2);
    rig.state.holdRequested = true;
    const int turns = rig.cyclesUntil(rig.clock.now + 400);
    QVERIFY2(turns <= 400 / AcquisitionCycle::idleSliceMs + 1, QByteArray::number(turns));
    for (const int sleep : rig.clock.sleeps)
        QVERIFY(sleep <= 10);
    QCOMPARE(rig.port.openedNames, QList<QByteArray>{});
    QCOMPARE(rig.output.shownCount(), qsizetype(0));

    rig.state.holdRequested = false;
    rig.runCycles(1);
    QCOMPARE(rig.port.openedNames, QList<QByteArray>{"COM1"});
    QCOMPARE(rig.queries(), "Y"_ba);
}

void TestAcquisitionCycle::noPortRests() {
    Rig rig(4);
    rig.port.openResult = Port::OpenResult::Unavailable;
    const int turns = rig.cyclesUntil(rig.clock.now + 1000);
    QVERIFY2(turns <= 1000 / AcquisitionCycle::idleSliceMs + 1, QByteArray::number(turns));
    for (const int sleep : rig.clock.sleeps)
        QVERIFY(sleep <= 10);
    QCOMPARE(rig.state.portStatus.load(), PortProblem::Unavailable | PortProblem::Silent);
    QCOMPARE(rig.port.reads, 0);
    QCOMPARE(rig.port.writes, QList<QByteArray>{});

    // A later reopen that succeeds brings the values.
    rig.port.openResult = Port::OpenResult::Opened;
    rig.state.reopenRequested = true;
    QVERIFY(rig.runUntil([&] { return rig.allValuesShown(); }));
    QCOMPARE(rig.state.portStatus.load(), PortStatus());
}

// A device that vanishes shows as silence and as lost; it is opened again by
// itself about a second later, without a request.
void TestAcquisitionCycle::vanishedPortShowsSilenceAndReopens() {
    Rig rig(2);
    QVERIFY(rig.runUntil([&] { return rig.allValuesShown(); }));
    QCOMPARE(rig.output.connections.last().state, Connection::Answering);

    rig.port.vanish();
    const qint64 lostAt = rig.clock.now;
    QVERIFY(rig.runUntil([&] { return rig.output.connections.last().state == Connection::Lost; }));
    QVERIFY(rig.runUntil(
        [&] { return rig.state.portStatus.load() == PortStatus(PortProblem::Silent); }));
    QCOMPARE(rig.output.lastShown(AxisX), "  "_ba);
    QCOMPARE(rig.port.openedNames.size(), qsizetype(1));

    QVERIFY(
        rig.runUntil([&] { return rig.output.connections.last().state == Connection::Answering; }));
    QVERIFY(rig.clock.now - lostAt >= AcquisitionCycle::reopenRetryMs);
    QVERIFY(rig.clock.now - lostAt < 3 * AcquisitionCycle::reopenRetryMs);
    QCOMPARE(rig.port.closes, 1);
    QCOMPARE(rig.port.openedNames.size(), qsizetype(2));
    QVERIFY(rig.runUntil([&] { return rig.allValuesShown(); }));
    QCOMPARE(rig.state.portStatus.load(), PortStatus());
}

void TestAcquisitionCycle::connectionStates_data() {
    QTest::addColumn<Port::OpenResult>("openResult");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<Connection>("state");

    QTest::newRow("answering") << Port::OpenResult::Opened << false << Connection::Answering;
    QTest::newRow("silent") << Port::OpenResult::Opened << true << Connection::Silent;
    QTest::newRow("not present") << Port::OpenResult::NotPresent << false << Connection::NotPresent;
    QTest::newRow("held") << Port::OpenResult::Held << false << Connection::Held;
    QTest::newRow("no permission")
        << Port::OpenResult::AccessDenied << false << Connection::NoPermission;
    QTest::newRow("other failure") << Port::OpenResult::Unavailable << false << Connection::Failed;
}

// The open's outcome and the silence check become one reported state, with
// the port and rate that were opened; a state is reported once.
void TestAcquisitionCycle::connectionStates() {
    QFETCH(Port::OpenResult, openResult);
    QFETCH(bool, silent);
    QFETCH(Connection, state);
    Rig rig(2);
    rig.settings.baudRate = 19200;
    rig.port.openResult = openResult;
    rig.silent = silent;
    rig.runUntil([] { return false; }, 300);
    const ConnectionInfo expected{"COM1", 19200, state};
    QCOMPARE(rig.output.connections, QList<ConnectionInfo>{expected});
}

// A missing port is tried again about once a second, a held one is not.
void TestAcquisitionCycle::missingPortIsTriedEverySecond() {
    for (const Port::OpenResult result : {Port::OpenResult::NotPresent, Port::OpenResult::Held}) {
        Rig rig(2);
        rig.port.openResult = result;
        const qint64 end = rig.clock.now + 5000;
        rig.runUntil([&] { return rig.clock.now >= end; }, 100'000);
        const qsizetype opens = rig.port.openedNames.size();
        if (result == Port::OpenResult::Held)
            QCOMPARE(opens, qsizetype(1));
        else
            QVERIFY2(opens >= 4 && opens <= 6, QByteArray::number(opens));
        rig.port.openResult = Port::OpenResult::Opened;
        if (result == Port::OpenResult::NotPresent)
            QVERIFY(rig.runUntil([&] { return rig.allValuesShown(); }));
    }
}

void TestAcquisitionCycle::survivesAnyInput_data() {
    QTest::addColumn<QByteArray>("alphabet"); // empty: any byte
    QTest::addColumn<bool>("pauses");
    QTest::addColumn<int>("chunk");

    QTest::newRow("binary noise with pauses") << QByteArray() << true << 300;
    QTest::newRow("binary flood without pauses") << QByteArray() << false << 4000;
    QTest::newRow("reply-like bytes with pauses")
        << bytes(" \t>?XYZW+-.,0123456789\r\n\n\0") << true << 120;
    QTest::newRow("reply-like flood without pauses")
        << bytes(" >?XYZW0123456789\r\n\n\0") << false << 2000;
}

// Random bytes through many cycles, with the number of axes and the requests
// changing on the way: every text stays within its field and nothing piles up.
void TestAcquisitionCycle::survivesAnyInput() {
    QFETCH(QByteArray, alphabet);
    QFETCH(bool, pauses);
    QFETCH(int, chunk);
    Rig rig(4);
    rig.silent = true;
    QRandomGenerator random(20240917);
    const auto nextByte = [&] {
        return alphabet.isEmpty() ? char(random.bounded(256))
                                  : alphabet[random.bounded(int(alphabet.size()))];
    };

    for (int turn = 0; turn < 20'000; ++turn) {
        if (rig.port.pending() < 8 * chunk) {
            QByteArray input(random.bounded(chunk + 1), '\0');
            for (char& byte : input)
                byte = nextByte();
            rig.port.feed(input);
            if (pauses)
                rig.port.pause();
        }
        if (turn % 997 == 0)
            rig.settings.axisCount = 1 + random.bounded(4);
        if (turn % 331 == 0)
            rig.state.zeroRequest[random.bounded(4)] = true;
        QVERIFY(rig.cycle.runCycle());
    }

    QVERIFY(rig.output.shownCount() > 0);
    for (const auto& texts : rig.output.shown)
        for (const QByteArray& text : texts) {
            QVERIFY(text.size() <= AcquisitionCycle::displayTextMax);
            QVERIFY(text.endsWith("  "));
        }
    for (const QByteArray& value : rig.state.valueTexts())
        QVERIFY(value.size() <= replyWordMax);
    for (const QByteArray& readout : rig.state.readoutText)
        QVERIFY(readout.size() < replyLineCapacity);
    for (const QList<QByteArray>& point : rig.output.points)
        for (const QByteArray& value : point)
            QVERIFY(value.size() <= replyWordMax);
}

QTEST_GUILESS_MAIN(TestAcquisitionCycle)
#include "tst_acquisitioncycle.moc"
