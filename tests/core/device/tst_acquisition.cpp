#include "core/device/acquisition.h"
#include "core/settings/settings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The acquisition thread's life without a window: held at the start,
// released on the second tick of the hold timer, stopped and waited for.
class TestAcquisition : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    Settings m_settings;

private slots:
    void initTestCase() {
        // COM1 names no device, so a released thread opens nothing real.
        qputenv("KELVOT_COM1", QFile::encodeName(m_dir.filePath("no-port")));
        m_settings.assign({2, 9600, "COM1", TextDecimalPoint, English, {}});
    }

    void holdsUntilTheSecondTick() {
        Acquisition acquisition(m_settings);
        QVERIFY(acquisition.start());
        QVERIFY(acquisition.running());
        QVERIFY(acquisition.state().holdRequested);
        QVERIFY(acquisition.holdTimerActive());

        acquisition.holdTick();
        QVERIFY(acquisition.state().holdRequested);
        QCOMPARE(acquisition.holdCountdown(), 0);

        acquisition.holdTick();
        QVERIFY(!acquisition.state().holdRequested);
        QCOMPARE(acquisition.holdCountdown(), -1);
        QVERIFY(!acquisition.holdTimerActive());

        acquisition.holdTick(); // idle: nothing changes
        QCOMPARE(acquisition.holdCountdown(), -1);
        QVERIFY(!acquisition.state().holdRequested);
    }

    // The end waits for the thread and then delivers what it reported
    // before it ended, so that no save-key point is lost.
    void endDeliversWhatWasReported() {
        Acquisition acquisition(m_settings);
        QSignalSpy points(&acquisition, &Acquisition::savePointReported);
        QVERIFY(acquisition.start());
        QMetaObject::invokeMethod(
            &acquisition, [&] { emit acquisition.savePointReported({"7", "8", "", ""}); },
            Qt::QueuedConnection);

        acquisition.stop();

        QVERIFY(!acquisition.running());
        QVERIFY(acquisition.state().stopRequested);
        QVERIFY(!acquisition.state().holdRequested);
        QVERIFY(!acquisition.holdTimerActive());
        QCOMPARE(points.size(), 1);
    }

    // A point is taken only once the port was opened and the controller answers.
    void readyForPoint_data() {
        QTest::addColumn<PortHandleState>("handle");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("ready");
        QTest::newRow("open, answering") << PortHandleState::Valid << 0 << true;
        QTest::newRow("open, silent") << PortHandleState::Valid << 1 << false;
        QTest::newRow("never opened") << PortHandleState::None << 0 << false;
        QTest::newRow("open failed") << PortHandleState::Invalid << 2 << false;
        QTest::newRow("refused, silent") << PortHandleState::Invalid << 5 << false;
    }

    void readyForPoint() {
        QFETCH(PortHandleState, handle);
        QFETCH(int, status);
        QFETCH(bool, ready);
        Acquisition acquisition(m_settings);
        acquisition.state().portHandle = handle;
        acquisition.state().portStatus = status;
        QCOMPARE(acquisition.readyForPoint(), ready);
    }
};

QTEST_GUILESS_MAIN(TestAcquisition)
#include "tst_acquisition.moc"
