#include "core/device/vexathread.h"
#include "vexasimulator.h"

#include <QSerialPort>
#include <QSet>
#include <QTest>

using Fault = VexaSimulator::Fault;

// The acquisition thread on its real serial link, talking over a
// pseudo-terminal to the controller simulator.
// A device name that exists nowhere, one per test process: the serial port
// locks the name it opens, so parallel test runs must not share one.
QByteArray missingPort() {
    return "/dev/kelvot-no-such-port-" + QByteArray::number(QCoreApplication::applicationPid());
}

class TestVexaThreadLine : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<VexaSimulator> sim;
    AcquisitionState state;
    Settings settings;
    std::unique_ptr<VexaThread> thread;
    // The latest display text per axis and the points, as posted by the thread.
    AxisTexts shown;
    QList<AxisTexts> points;

    // Starts a fresh simulator with X -12.345, Y 2.500, Z 0.000 and W 0.007 on KELVOT_COM1.
    void startSimulator(const VexaSimulator::Options& options = {}) {
        sim = std::make_unique<VexaSimulator>(options);
        QVERIFY2(sim->start(), qPrintable(sim->errorString()));
        sim->setPosition(AxisX, -12345);
        sim->setPosition(AxisY, 2500);
        sim->setPosition(AxisW, 7);
        qputenv("KELVOT_COM1", sim->devicePath());
    }

    void startThread() {
        thread = std::make_unique<VexaThread>(state, settings);
        connect(thread.get(), &VexaThread::readoutTextChanged, this,
                [this](int axis, const QByteArray& text) { shown[axis] = text; });
        connect(thread.get(), &VexaThread::savePointsWaiting, this,
                [this] { points.append(thread->takeSavePoints()); });
        thread->start();
    }

    bool showsLiveValues() const {
        return state.portStatus == PortStatus() && shown[AxisX] == "      -12.345  " &&
               shown[AxisY] == "        2.500  " && shown[AxisW] == "        0.007  ";
    }

    bool showsSilence() const {
        return state.portStatus == PortProblem::Silent &&
               shown == AxisTexts{"  ", "  ", "  ", "  "};
    }

    // Lets the thread run through several more exchanges.
    void letQueriesPass() {
        const qint64 answered = sim->answeredQueries();
        QTRY_VERIFY_WITH_TIMEOUT(sim->answeredQueries() >= answered + 12, 10000);
        QCoreApplication::processEvents();
    }

  private slots:
    void init() {
        settings.axisCount = 4;
        settings.baudRate = 9600;
        settings.setPortName("COM1");
        state.reopenRequested = true;
        state.holdRequested = false;
        state.stopRequested = false;
        state.portStatus = PortStatus();
        state.portHandle = PortHandleState::None;
        shown = {};
        points.clear();
        startSimulator();
    }

    void cleanup() {
        state.stopRequested = true;
        if (thread)
            QVERIFY(thread->wait(10000));
        thread.reset();
        sim.reset();
        qunsetenv("KELVOT_COM1");
    }

    void liveValuesReachTheReadout() {
        startThread();
        QTRY_VERIFY_WITH_TIMEOUT(showsLiveValues(), 10000);
        sim->setPosition(AxisY, -400);
        QTRY_COMPARE_WITH_TIMEOUT(shown[AxisY], QByteArray("       -0.400  "), 10000);
        QCOMPARE(state.valueTexts()[AxisY], QByteArray("-0.400"));
    }

    void zeroCommandsArriveByteForByte_data() {
        QTest::addColumn<int>("axis"); // AxisCount for zero all
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("xText");

        QTest::newRow("zero X") << int(AxisX) << QByteArray("MX0\r")
                                << QByteArray("        0.000  ");
        QTest::newRow("zero W") << int(AxisW) << QByteArray("MW0\r")
                                << QByteArray("      -12.345  ");
        QTest::newRow("zero all") << int(AxisCount) << QByteArray("M*0\r")
                                  << QByteArray("        0.000  ");
    }

    void zeroCommandsArriveByteForByte() {
        QFETCH(int, axis);
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, xText);
        startThread();
        QTRY_VERIFY_WITH_TIMEOUT(showsLiveValues(), 10000);

        if (axis == AxisCount)
            state.zeroAllRequest = true;
        else
            state.zeroRequest[axis] = true;
        QTRY_VERIFY_WITH_TIMEOUT(sim->received().contains(command), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(shown[AxisX], xText, 10000);
        letQueriesPass();

        // Everything sent was a query, apart from the one zero command.
        QByteArray others = sim->received();
        QCOMPARE(others.count(command), 1);
        others.replace(command, "");
        for (const char* query : {"X\r", "Y\r", "Z\r", "W\r"})
            others.replace(query, "");
        QCOMPARE(others, QByteArray());
        QCOMPARE(sim->valueText(AxisW), axis == AxisX ? QByteArray("0.007") : QByteArray("0.000"));
    }

    void saveKeyReportTakesOnePoint() {
        startThread();
        QTRY_VERIFY_WITH_TIMEOUT(showsLiveValues(), 10000);
        sim->setPosition(AxisZ, 1500);
        sim->pressSaveKey();
        QTRY_COMPARE_WITH_TIMEOUT(points.size(), 1, 10000);
        QCOMPARE(points[0], (AxisTexts{"-12.345", "2.500", "1.500", "0.007"}));
        letQueriesPass();
        QCOMPARE(points.size(), 1);
    }

    // Save-key reports every 50 ms for three seconds, at 115200 baud with the
    // axes moving: one point for each report, a readout that keeps changing,
    // and a zero request sent while the reports go on.
    void streamOfSaveKeyReports() {
        VexaSimulator::Options options;
        options.baudRate = 115200;
        options.moving = true;
        startSimulator(options);
        settings.baudRate = 115200;
        startThread();
        QTRY_VERIFY_WITH_TIMEOUT(state.portStatus == PortStatus() && shown[AxisX].size() > 2,
                                 10000);

        constexpr int reports = 60;
        sim->setSaveKeyInterval(50);
        QSet<QByteArray> xTexts;
        bool zeroRaised = false;
        const auto watch = [&] {
            xTexts.insert(shown[AxisX]);
            const qint64 sent = sim->saveKeyReports();
            if (sent >= reports / 2 && !zeroRaised) {
                state.zeroAllRequest = true;
                zeroRaised = true;
            }
            return sent >= reports;
        };
        QTRY_VERIFY_WITH_TIMEOUT(watch(), 30000);
        QVERIFY(sim->received().contains("M*0\r"));
        sim->setSaveKeyInterval(0);
        const qint64 sent = sim->saveKeyReports();

        QTRY_COMPARE_WITH_TIMEOUT(points.size(), sent, 10000);
        QVERIFY2(xTexts.size() >= 10, qPrintable(QString::number(xTexts.size())));
        QVERIFY(!xTexts.contains("  "));
        letQueriesPass();
        QCOMPARE(points.size(), sent);
    }

    void openFailureStatus_data() {
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("status");

        QTest::newRow("missing port") << false << int(PortProblem::Unavailable);
        QTest::newRow("port held by another") << true << int(PortProblem::AccessDenied);
    }

    // The open's status first, with the silence bit added by the checks after it.
    void openFailureStatus() {
        QFETCH(bool, held);
        QFETCH(int, status);
        QSerialPort holder(QString::fromLatin1(sim->devicePath()));
        if (held)
            QVERIFY(holder.open(QIODevice::ReadWrite));
        else
            qputenv("KELVOT_COM1", missingPort());
        startThread();
        QTRY_COMPARE_WITH_TIMEOUT(state.portStatus.load(),
                                  PortStatus::fromInt(status) | PortProblem::Silent, 10000);
        QCOMPARE(state.portHandle.load(), PortHandleState::Invalid);
        QTRY_COMPARE_WITH_TIMEOUT(shown, (AxisTexts{"  ", "  ", "  ", "  "}), 10000);
        QCOMPARE(sim->received(), QByteArray());
    }

    void faults_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("silent");

        QTest::newRow("silence") << Fault::Silence << true;
        QTest::newRow("error replies") << Fault::ErrorReplies << true;
        QTest::newRow("noise") << Fault::Noise << false;
        QTest::newRow("overlong lines") << Fault::Overlong << false;
    }

    // Faults that leave no usable reply show as silence; the others let values
    // through. Once the fault is gone the readout comes back.
    void faults() {
        QFETCH(Fault, fault);
        QFETCH(bool, silent);
        sim->setFault(fault);
        startThread();
        if (silent) {
            QTRY_VERIFY_WITH_TIMEOUT(showsSilence(), 10000);
        } else {
            // A noise line may pass for a reply now and then; the true value follows.
            QTRY_VERIFY_WITH_TIMEOUT(state.portStatus == PortStatus() &&
                                         shown[AxisX].startsWith("      -12.345") &&
                                         state.valueTexts()[AxisX] == "-12.345",
                                     10000);
        }
        sim->setFault(Fault::None);
        QTRY_VERIFY_WITH_TIMEOUT(showsLiveValues(), 10000);
    }

    // A line that hangs up shows as silence; a reopen on a new line brings the values back.
    void hangUpShowsSilenceUntilReopened() {
        startThread();
        QTRY_VERIFY_WITH_TIMEOUT(showsLiveValues(), 10000);
        sim->hangUp();
        QTRY_VERIFY_WITH_TIMEOUT(showsSilence(), 10000);
        QVERIFY(thread->isRunning());

        startSimulator();
        state.reopenRequested = true;
        QTRY_VERIFY_WITH_TIMEOUT(showsLiveValues(), 10000);
    }
};

QTEST_GUILESS_MAIN(TestVexaThreadLine)
#include "tst_vexathreadline.moc"
