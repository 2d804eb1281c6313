#include "core/common/axes.h"
#include "core/device/seriallink.h"
#include "permissionshold.h"
#include "vexasimulator.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSerialPort>
#include <QTest>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

// The serial link against the controller simulator on a real pseudo-terminal.
// A device name that exists nowhere, one per test process: the serial port
// locks the name it opens, so parallel test runs must not share one.
QByteArray missingPort() {
    return "/dev/kelvot-no-such-port-" + QByteArray::number(QCoreApplication::applicationPid());
}

class TestSerialLink : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<VexaSimulator> sim;

    // Bytes up to and including a line feed, or up to the first read that times out.
    static QByteArray readLine(SerialLink& link) {
        QByteArray line;
        while (const std::optional<char> byte = link.readByte(1000)) {
            line.append(*byte);
            if (*byte == '\n')
                break;
        }
        return line;
    }

    // Bytes waiting in the device's input queue, seen without taking them.
    int waitingInput() const {
        const int fd = ::open(sim->devicePath().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        int count = -1;
        if (fd >= 0)
            ioctl(fd, FIONREAD, &count);
        ::close(fd);
        return count;
    }

  private slots:
    void init() {
        sim = std::make_unique<VexaSimulator>();
        QVERIFY2(sim->start(), qPrintable(sim->errorString()));
        qputenv("KELVOT_COM1", sim->devicePath());
    }

    void cleanup() {
        sim.reset();
        qunsetenv("KELVOT_COM1");
        qunsetenv("KELVOT_COM3");
    }

    void deviceName_data() {
        QTest::addColumn<QByteArray>("portName");
        QTest::addColumn<QByteArray>("com3Variable");
        QTest::addColumn<QString>("device");

        QTest::newRow("COMn set in the environment")
            << QByteArray("COM3") << QByteArray("/dev/pts/7") << "/dev/pts/7";
        QTest::newRow("COMn not set")
            << QByteArray("COM1") << QByteArray("/dev/pts/7") << "/dev/ttyS0";
        QTest::newRow("COMn set empty") << QByteArray("COM3") << QByteArray("") << "/dev/ttyS2";
        QTest::newRow("two digits") << QByteArray("COM12") << QByteArray() << "/dev/ttyS11";
        QTest::newRow("COM0 is a plain name") << QByteArray("COM0") << QByteArray() << "COM0";
        QTest::newRow("a device path")
            << QByteArray("/dev/ttyUSB0") << QByteArray("/dev/pts/7") << "/dev/ttyUSB0";
        QTest::newRow("COM with more text")
            << QByteArray("COM3x") << QByteArray("/dev/pts/7") << "COM3x";
    }

    void deviceName() {
        QFETCH(QByteArray, portName);
        QFETCH(QByteArray, com3Variable);
        QFETCH(QString, device);
        qunsetenv("KELVOT_COM1");
        if (!com3Variable.isNull())
            qputenv("KELVOT_COM3", com3Variable);
        QCOMPARE(SerialLink::deviceName(portName), device);
    }

    void queryAndReply_data() {
        QTest::addColumn<qint32>("baudRate"); // 0: not paced

        QTest::newRow("unpaced") << 0;
        // A reply takes 125 ms, so it comes in pieces.
        QTest::newRow("1200 baud") << 1200;
    }

    void queryAndReply() {
        QFETCH(qint32, baudRate);
        VexaSimulator::Options options;
        options.baudRate = baudRate;
        sim = std::make_unique<VexaSimulator>(options);
        QVERIFY(sim->start());
        qputenv("KELVOT_COM1", sim->devicePath());
        sim->setPosition(AxisX, -12345);
        SerialLink link;
        QCOMPARE(link.open("COM1", baudRate ? baudRate : 9600), Port::OpenResult::Opened);
        QVERIFY(link.isOpen());
        link.write("X\r");
        QTRY_COMPARE_WITH_TIMEOUT(sim->received(), QByteArray("X\r"), 5000);
        QCOMPARE(readLine(link), QByteArray(" X    -12.345\r\n"));
    }

    // Lines are handed on whole where the driver can gather them, but every
    // byte except the line feed is an ordinary byte: none is dropped, changed
    // or taken as the end of a line or of the input.
    void everyByteArrivesUnchanged() {
        QByteArray line;
        for (int byte = 0; byte < 256; ++byte)
            if (byte != '\n')
                line.append(char(byte));
        line.append('\n');
        SerialLink link;
        QCOMPARE(link.open("COM1", 9600), Port::OpenResult::Opened);
        sim->sendBytes(line + line);
        QCOMPARE(readLine(link) + readLine(link), line + line);
    }

    // A line without its line feed is handed on after all, and lines after
    // it come whole and in order.
    void unendedLineArrives() {
        SerialLink link;
        QCOMPARE(link.open("COM1", 9600), Port::OpenResult::Opened);
        sim->sendBytes(" X 1");
        QCOMPARE(readLine(link), QByteArray(" X 1"));
        sim->sendBytes("2.5\r\n Y 3\r\n Z");
        QCOMPARE(readLine(link), QByteArray("2.5\r\n"));
        QCOMPARE(readLine(link), QByteArray(" Y 3\r\n"));
        QCOMPARE(readLine(link), QByteArray(" Z"));
        link.write("W\r");
        QCOMPARE(readLine(link), QByteArray(" W      0.000\r\n"));
    }

    // The simulator keeps serving while the port is opened and closed again and again.
    void reopenRepeatedly() {
        SerialLink link;
        for (int round = 0; round < 3; ++round) {
            QCOMPARE(link.open("COM1", 115200), Port::OpenResult::Opened);
            link.write("Y\r");
            QCOMPARE(readLine(link), QByteArray(" Y      0.000\r\n"));
            link.close();
            QVERIFY(!link.isOpen());
        }
    }

    void openFailures_data() {
        QTest::addColumn<QByteArray>("portName");
        QTest::addColumn<bool>("holdFirst");
        QTest::addColumn<Port::OpenResult>("result");

        QTest::newRow("no such device") << missingPort() << false << Port::OpenResult::NotPresent;
        QTest::newRow("COMn without a device")
            << QByteArray("COM9") << false << Port::OpenResult::NotPresent;
        QTest::newRow("held by another port")
            << QByteArray("COM1") << true << Port::OpenResult::Held;
    }

    void openFailures() {
        QFETCH(QByteArray, portName);
        QFETCH(bool, holdFirst);
        QFETCH(Port::OpenResult, result);
        qputenv("KELVOT_COM9", missingPort());
        QSerialPort holder(QString::fromLatin1(sim->devicePath()));
        if (holdFirst)
            QVERIFY(holder.open(QIODevice::ReadWrite));

        SerialLink link;
        QCOMPARE(link.open(portName, 9600), result);
        QVERIFY(!link.isOpen());
        // Without a port nothing is sent and a read does not wait.
        link.write("X\r");
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(link.readByte(60000), std::nullopt);
        QVERIFY(timer.elapsed() < 30000);
        QCOMPARE(sim->received(), QByteArray());
        qunsetenv("KELVOT_COM9");
    }

    // A device the user may not read and write is refused, not held; the
    // permissions hold even for root here.
    void deviceWithoutPermission() {
        const QString device = QString::fromLatin1(sim->devicePath());
        const QFile::Permissions before = QFile::permissions(device);
        QVERIFY(QFile::setPermissions(device, QFile::ReadOwner));
        Port::OpenResult result = Port::OpenResult::Opened;
        {
            PermissionsHold permissions;
            SerialLink link;
            result = link.open("COM1", 9600);
        }
        QVERIFY(QFile::setPermissions(device, before));
        QCOMPARE(result, Port::OpenResult::AccessDenied);
    }

    void readGivesUpWhenNothingArrives() {
        SerialLink link;
        QCOMPARE(link.open("COM1", 9600), Port::OpenResult::Opened);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(link.readByte(250), std::nullopt);
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(link.isOpen());
    }

    // What the controller sent while the port was closed is not read after the open.
    void openEmptiesInput() {
        sim->pressSaveKey();
        QTRY_VERIFY_WITH_TIMEOUT(waitingInput() > 0, 5000);
        SerialLink link;
        QCOMPARE(link.open("COM1", 9600), Port::OpenResult::Opened);
        QCOMPARE(link.readByte(250), std::nullopt);
    }

    // A line that hangs up closes the port; reads then end at once instead of failing forever.
    void hangUpClosesThePort() {
        SerialLink link;
        QCOMPARE(link.open("COM1", 9600), Port::OpenResult::Opened);
        sim->hangUp();
        QTRY_VERIFY_WITH_TIMEOUT((link.readByte(250), !link.isOpen()), 5000);
        link.write("X\r");
        QCOMPARE(link.readByte(250), std::nullopt);
        QCOMPARE(link.open("COM1", 9600), Port::OpenResult::NotPresent);
    }
};

QTEST_GUILESS_MAIN(TestSerialLink)
#include "tst_seriallink.moc"
