/*
 * Drives the controller simulator through a SerialLink on its pseudo-terminal and compares the raw
 * bytes that come back. Each test starts its own simulator before it opens the link, then sends
 * commands or sets off save-key reports. Positions go in as whole thousandths and come out as text
 * with three decimals. Reads mostly end through readUntilQuiet(), which takes a silent line as the
 * end of the answer, so a fast report stream has to be stopped before such a read.
 */
#include "core/common/axes.h"
#include "core/device/seriallink.h"
#include "vexasimulator.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <utility>

using Fault = VexaSimulator::Fault;

// The controller simulator as the program sees it: through a serial link on its pseudo-terminal.
class TestVexaSimulator : public QObject {
    Q_OBJECT

  private:
    // Everything that arrives until the line has been quiet for 300 ms.
    static QByteArray readUntilQuiet(SerialLink& link) {
        QByteArray bytes;
        // The optional is tested, not the character, so a zero byte is kept too. The wait starts
        // afresh for each byte, and a stream with gaps under 300 ms keeps the loop running.
        while (const std::optional<char> byte = link.readByte(300))
            bytes.append(*byte);
        return bytes;
    }

    static bool openLink(SerialLink& link, const VexaSimulator& sim) {
        return link.open(sim.devicePath(), 9600) == Port::OpenResult::Opened;
    }

  private slots:
    void answers_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QByteArray>("commands");
        QTest::addColumn<QByteArray>("answer");

        // A reply is 15 bytes: a space, the axis letter, the value right-aligned in 11 columns, CR
        // and LF. Here -12345 becomes -12.345 after four spaces.
        QTest::newRow("query X") << Fault::None << QByteArray("X\r")
                                 << QByteArray(" X    -12.345\r\n");
        QTest::newRow("query W") << Fault::None << QByteArray("W\r")
                                 << QByteArray(" W      0.007\r\n");
        // MY0 gets no reply of its own: the two lines answer Y and X.
        QTest::newRow("zero Y, others kept") << Fault::None << QByteArray("MY0\rY\rX\r")
                                             << QByteArray(" Y      0.000\r\n X    -12.345\r\n");
        QTest::newRow("zero all") << Fault::None << QByteArray("M*0\rX\rW\r")
                                  << QByteArray(" X      0.000\r\n W      0.000\r\n");
        QTest::newRow("unknown command") << Fault::None << QByteArray("Q\r") << QByteArray("?\r\n");
        QTest::newRow("error replies")
            << Fault::ErrorReplies << QByteArray("X\r") << QByteArray("?X    -12.345\r\n");
        QTest::newRow("silence") << Fault::Silence << QByteArray("X\rY\r") << QByteArray();
        // The normal 13 characters, a space and 286 fillers make 300 characters before CR LF.
        QTest::newRow("overlong") << Fault::Overlong << QByteArray("Y\r")
                                  << " Y      2.500 " + QByteArray(286, '#') + "\r\n";
    }

    void answers() {
        QFETCH(Fault, fault);
        QFETCH(QByteArray, commands);
        QFETCH(QByteArray, answer);
        VexaSimulator sim;
        QVERIFY(sim.start());
        sim.setPosition(AxisX, -12345);
        sim.setPosition(AxisY, 2500);
        sim.setPosition(AxisW, 7);
        sim.setFault(fault);
        SerialLink link;
        QVERIFY(openLink(link, sim));
        link.write(commands);
        QCOMPARE(readUntilQuiet(link), answer);
        // Holds for the silent fault as well: the commands are recorded although nothing is
        // answered.
        QCOMPARE(sim.received(), commands);
    }

    void noiseComesAsALineBeforeTheReply() {
        VexaSimulator sim;
        QVERIFY(sim.start());
        sim.setFault(Fault::Noise);
        SerialLink link;
        QVERIFY(openLink(link, sim));
        link.write("Z\r");
        const QByteArray bytes = readUntilQuiet(link);
        QVERIFY(bytes.endsWith("\n Z      0.000\r\n"));
        // The ending checked above is 16 bytes, the 15 of the reply and the newline before it.
        // More than 16 means the noise line has content, not just its newline.
        QVERIFY(bytes.size() > 16);
        QCOMPARE(bytes.count('\n'), 2);
    }

    void saveKeyReport() {
        VexaSimulator sim;
        QVERIFY(sim.start());
        sim.setPosition(AxisX, 1000);
        sim.setPosition(AxisZ, -3);
        SerialLink link;
        QVERIFY(openLink(link, sim));
        sim.pressSaveKey();
        QCOMPARE(readUntilQuiet(link), QByteArray(">X      1.000\r\n Y      0.000\r\n"
                                                  " Z     -0.003\r\n W      0.000\r\n"));
    }

    void periodicSaveKey() {
        VexaSimulator::Options options;
        // Longer than the 300 ms quiet time, so a read can end between two reports. The comma
        // expression below adds the bytes of each retry to the earlier ones.
        options.saveKeyIntervalMs = 500;
        VexaSimulator sim(options);
        QVERIFY(sim.start());
        SerialLink link;
        QVERIFY(openLink(link, sim));
        QByteArray bytes;
        QTRY_VERIFY_WITH_TIMEOUT((bytes += readUntilQuiet(link), bytes.count('>') >= 2), 10000);
    }

    // Reports pressed at an interval set while running stop when it is set
    // to 0, and every one is counted.
    void saveKeyIntervalStartsAndStops() {
        VexaSimulator sim;
        QVERIFY(sim.start());
        SerialLink link;
        QVERIFY(openLink(link, sim));
        QCOMPARE(readUntilQuiet(link), QByteArray());
        sim.setSaveKeyInterval(50);
        QTRY_VERIFY_WITH_TIMEOUT(sim.saveKeyReports() >= 3, 10000);
        sim.setSaveKeyInterval(0);
        // Taken after the stop, so the count is final: it must match the '>' marks, one per
        // report, and still be the same after the quiet read.
        const qint64 reports = sim.saveKeyReports();
        const QByteArray bytes = readUntilQuiet(link);
        QCOMPARE(qint64(bytes.count('>')), reports);
        QCOMPARE(sim.saveKeyReports(), reports);
    }

    // A flood sends reports back to back as fast as the line takes them:
    // a line that no one reads holds it up, and every report counted
    // arrives whole once the line is read.
    void floodLosesNoReport() {
        VexaSimulator sim;
        QVERIFY(sim.start());
        sim.setPosition(AxisY, 2500);
        SerialLink link;
        QVERIFY(openLink(link, sim));
        sim.setSaveKeyFlood(true);
        // Without the event loop, which would read the line into the port's buffer.
        qint64 seen = 0;
        for (const QDeadlineTimer deadline(10000); !deadline.hasExpired();) {
            QThread::msleep(100);
            if (std::exchange(seen, sim.saveKeyReports()) == seen && seen > 0)
                break;
        }
        // Must come before the read: draining the line would let further reports in, and the quiet
        // that ends the read might not come.
        sim.setSaveKeyFlood(false);
        const qint64 reports = sim.saveKeyReports();
        QCOMPARE(reports, seen); // held up by the full line
        const QByteArray report(
            ">X      0.000\r\n Y      2.500\r\n Z      0.000\r\n W      0.000\r\n");
        QCOMPARE(readUntilQuiet(link), report.repeated(reports));
        QCOMPARE(sim.saveKeyReports(), reports);
    }

    void movingAxesChange() {
        VexaSimulator::Options options;
        options.moving = true;
        VexaSimulator sim(options);
        QVERIFY(sim.start());
        SerialLink link;
        QVERIFY(openLink(link, sim));
        link.write("X\r");
        const QByteArray first = readUntilQuiet(link);
        // Each retry sends a new query, since one reply shows the position at one moment only.
        QTRY_VERIFY_WITH_TIMEOUT((link.write("X\r"), readUntilQuiet(link) != first), 10000);
    }

    // 17 bytes on the wire at 1200 baud take at least 141 ms however fast the machine is.
    void pacingHoldsToTheBaudRate() {
        VexaSimulator::Options options;
        // The link still opens at 9600, so the delay has to come from the simulator. Two command
        // bytes and 15 reply bytes at 10 bits each are 170 bits, or 141.7 ms at 1200 baud.
        options.baudRate = 1200;
        VexaSimulator sim(options);
        QVERIFY(sim.start());
        SerialLink link;
        QVERIFY(openLink(link, sim));
        QElapsedTimer timer;
        timer.start();
        link.write("X\r");
        QByteArray reply;
        // Stops at the newline instead of using readUntilQuiet(), whose final 300 ms wait alone
        // would exceed the 141 ms limit and make the check meaningless.
        while (!reply.endsWith('\n')) {
            const std::optional<char> byte = link.readByte(5000);
            QVERIFY(byte);
            reply.append(*byte);
        }
        QVERIFY2(timer.elapsed() >= 141, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(reply, QByteArray(" X      0.000\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestVexaSimulator)
#include "tst_vexasimulator.moc"
