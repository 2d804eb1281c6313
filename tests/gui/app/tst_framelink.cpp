#include "framefixture.h"
#include "gui/readout/readoutbar.h"
#include "vexasimulator.h"

#include <QTest>

// The real main window with its acquisition thread on COM1, which
// KELVOT_COM1 points at the controller simulator's pseudo-terminal.
class TestFrameLink : public QObject {
    Q_OBJECT

  private slots:
    void liveValuesAndASaveKeyPoint() {
        VexaSimulator sim;
        QVERIFY2(sim.start(), qPrintable(sim.errorString()));
        sim.setPosition(AxisX, -12345);
        sim.setPosition(AxisY, 2500);
        FrameFixture fixture;
        qputenv("KELVOT_COM1", sim.devicePath());
        QVERIFY(fixture.start(settingsFileBytes(2, "COM1", 9600)));
        MainFrame& frame = *fixture.frame;
        const ReadoutBar& bar = *frame.readoutBar();
        QTRY_COMPARE_WITH_TIMEOUT(bar.axisText(AxisX), QByteArray("      -12.345  "), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(bar.axisText(AxisY), QByteArray("        2.500  "), 10000);
        QCOMPARE(frame.acquisition().state().portStatus.load(), PortReady);

        sim.setPosition(AxisX, 4321);
        QTRY_COMPARE_WITH_TIMEOUT(bar.axisText(AxisX), QByteArray("        4.321  "), 10000);
        sim.pressSaveKey();
        QTRY_COMPARE_WITH_TIMEOUT(frame.document().points(), PointList{"4.321 2.500"}, 10000);
        QVERIFY(frame.document().modified());

        // Polling goes on after the point, and adds none of its own.
        const qint64 answered = sim.answeredQueries();
        QTRY_VERIFY_WITH_TIMEOUT(sim.answeredQueries() >= answered + 12, 10000);
        QCOMPARE(frame.document().points().size(), 1);

        fixture.close();
    }
};

QTEST_MAIN(TestFrameLink)
#include "tst_framelink.moc"
