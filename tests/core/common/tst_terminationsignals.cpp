/*
 * Raises real signals in the test process and watches for them through TerminationSignals. The
 * first test expects one Qt signal carrying the signal number, the second expects the default
 * handlers back once the watcher is gone.
 */
#include "core/common/terminationsignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

// SIGTERM and SIGHUP arrive as a Qt signal in the event loop; the default
// action returns with the watcher's end.
class TestTerminationSignals : public QObject {
    Q_OBJECT
  private slots:
    void arrivesInTheEventLoop_data();
    void arrivesInTheEventLoop();
    void defaultActionReturnsAfterTheWatcher();
};

void TestTerminationSignals::arrivesInTheEventLoop_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestTerminationSignals::arrivesInTheEventLoop() {
    QFETCH(int, signalNumber);
    // Must exist before raise(): under the default action either signal would end the test
    // process.
    TerminationSignals watcher;
    QSignalSpy received(&watcher, &TerminationSignals::received);
    QCOMPARE(::raise(signalNumber), 0);
    // Runs the event loop while waiting, up to ten seconds, so a delivery that is queued can
    // arrive.
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 10000);
    QCOMPARE(received.at(0).at(0).toInt(), signalNumber);
}

void TestTerminationSignals::defaultActionReturnsAfterTheWatcher() {
    { TerminationSignals watcher; }
    for (const int signalNumber : {SIGTERM, SIGHUP}) {
        struct sigaction action = {};
        // With a null new action, sigaction() only reads the current one and changes nothing.
        QCOMPARE(sigaction(signalNumber, nullptr, &action), 0);
        QVERIFY(action.sa_handler == SIG_DFL);
    }
}

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
