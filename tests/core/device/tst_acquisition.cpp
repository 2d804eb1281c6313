#include "acquisitiontestaccess.h"
#include "acquisitionthreads.h"
#include "core/device/acquisition.h"
#include "core/settings/settings.h"
#include "plainsettings.h"
#include "savepointwatch.h"
#include "vexasimulator.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>

// The acquisition thread's life without a window: held at the start,
// released when the start timer runs out, stopped and waited for.
class TestAcquisition : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    Settings m_settings;

  private slots:
    void initTestCase() { m_settings.assign(plainSettings()); }

    // COM1 names no device unless a test sets it, so a released thread
    // opens nothing real.
    void init() { qputenv("KELVOT_COM1", QFile::encodeName(m_dir.filePath("no-port"))); }

    void holdsUntilTheStartTimerRunsOut() {
        Acquisition acquisition(m_settings);
        QVERIFY(acquisition.start());
        QCOMPARE(runningThreads(acquisition), 1);
        QVERIFY(acquisition.state().holdRequested);
        QTRY_VERIFY_WITH_TIMEOUT(!acquisition.state().holdRequested, 10000);
        QCOMPARE(runningThreads(acquisition), 1);
    }

    // A second start ends the first thread: one thread runs, and after the
    // stop none does.
    void secondStartLeavesNoThreadBehind() {
        Acquisition acquisition(m_settings);
        QVERIFY(acquisition.start());
        QTRY_VERIFY_WITH_TIMEOUT(!acquisition.state().holdRequested, 10000);
        QVERIFY(acquisition.start());
        QVERIFY(acquisition.state().holdRequested);
        QCOMPARE(acquisition.findChildren<QThread*>().size(), 1);
        QCOMPARE(runningThreads(acquisition), 1);
        acquisition.stop();
        QCOMPARE(runningThreads(acquisition), 0);
    }

    // X and Y are zeroed always, Z and W only while they are in use.
    void zeroRequestsFollowTheAxesInUse_data() {
        QTest::addColumn<int>("axisCount");
        QTest::addColumn<QString>("raised");
        QTest::newRow("1 axis") << 1 << "XY*";
        QTest::newRow("2 axes") << 2 << "XY*";
        QTest::newRow("3 axes") << 3 << "XYZ*";
        QTest::newRow("4 axes") << 4 << "XYZW*";
    }

    void zeroRequestsFollowTheAxesInUse() {
        QFETCH(int, axisCount);
        QFETCH(QString, raised);
        Settings settings;
        settings.assign(plainSettings(axisCount));
        Acquisition acquisition(settings);
        for (int axis = AxisX; axis <= AxisW; ++axis)
            acquisition.requestZero(axis);
        acquisition.requestZeroAll();
        acquisition.reopen();
        QString seen;
        for (int axis = AxisX; axis <= AxisW; ++axis)
            if (acquisition.state().zeroRequest[axis])
                seen += QStringLiteral("XYZW")[axis];
        if (acquisition.state().zeroAllRequest)
            seen += '*';
        QCOMPARE(seen, raised);
        QVERIFY(acquisition.state().reopenRequested);
    }

    // The end waits for the thread and then delivers the save-key point it
    // reported before it ended, which the event loop had not yet brought.
    void endDeliversWhatWasReported() {
        VexaSimulator sim;
        QVERIFY2(sim.start(), qPrintable(sim.errorString()));
        sim.setPosition(AxisX, 7000);
        sim.setPosition(AxisY, -8500);
        qputenv("KELVOT_COM1", sim.devicePath());
        Acquisition acquisition(m_settings);
        QSignalSpy points(&acquisition, &Acquisition::savePointsReported);
        acquisition.reopen();
        QVERIFY(acquisition.start());
        QTRY_COMPARE_WITH_TIMEOUT(acquisition.connection().state, Connection::Answering, 10000);
        const SavePointWatch watch(acquisition);

        sim.pressSaveKey();
        QVERIFY(watch.waitWithoutEvents());
        QCOMPARE(points.size(), 0);
        acquisition.stop();

        QCOMPARE(runningThreads(acquisition), 0);
        QVERIFY(acquisition.state().stopRequested);
        QVERIFY(!acquisition.state().holdRequested);
        QCOMPARE(points.size(), 1);
        QCOMPARE(points[0][0].value<QList<AxisTexts>>(),
                 (QList<AxisTexts>{{"7.000", "-8.500", "0.000", "0.000"}}));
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
        AcquisitionTestAccess::state(acquisition).portHandle = handle;
        AcquisitionTestAccess::state(acquisition).portStatus = PortStatus::fromInt(status);
        QCOMPARE(acquisition.readyForPoint(), ready);
    }
};

QTEST_GUILESS_MAIN(TestAcquisition)
#include "tst_acquisition.moc"
