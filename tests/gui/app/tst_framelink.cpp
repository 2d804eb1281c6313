#include "core/record/pointfile.h"
#include "gui/readout/readoutbar.h"
#include "heldframe.h"
#include "vexasimulator.h"

#include <QFile>
#include <QSignalSpy>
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
        QCOMPARE(frame.acquisition().state().portStatus.load(), PortStatus());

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

    // Cancel to the question at the end keeps the window live: the line is
    // opened again and the readout follows the controller.
    void liveAfterACancelledClose() {
        VexaSimulator sim;
        QVERIFY2(sim.start(), qPrintable(sim.errorString()));
        sim.setPosition(AxisX, 1000);
        FrameFixture fixture;
        qputenv("KELVOT_COM1", sim.devicePath());
        QVERIFY(fixture.start(settingsFileBytes(2, "COM1", 9600)));
        MainFrame& frame = *fixture.frame;
        const ReadoutBar& bar = *frame.readoutBar();
        QTRY_COMPARE_WITH_TIMEOUT(bar.axisText(AxisX), QByteArray("        1.000  "), 10000);
        sim.pressSaveKey();
        QTRY_COMPARE_WITH_TIMEOUT(frame.document().points().size(), 1, 10000);

        fixture.prompts.answers = {UserPrompts::Answer::Cancel};
        frame.close();
        QVERIFY(frame.isVisible());
        sim.setPosition(AxisX, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(bar.axisText(AxisX), QByteArray("        2.000  "), 10000);
        sim.pressSaveKey();
        QTRY_COMPARE_WITH_TIMEOUT(frame.document().points().size(), 2, 10000);

        fixture.prompts.answers = {UserPrompts::Answer::No};
        fixture.close();
    }

    // Noise whose column 1 holds an axis letter passes the reply test and
    // puts random bytes into value texts. No point holds them: takes are
    // refused, save-key points store 0 and say so. The file saved after
    // the run opens again.
    void noiseWithAxisLettersMakesNoBadPoint() {
        VexaSimulator sim;
        QVERIFY2(sim.start(), qPrintable(sim.errorString()));
        sim.setFault(VexaSimulator::Fault::AxisNoise);
        FrameFixture fixture;
        qputenv("KELVOT_COM1", sim.devicePath());
        QVERIFY(fixture.start(settingsFileBytes(4, "COM1", 115200)));
        MainFrame& frame = *fixture.frame;
        QSignalSpy notes(&frame.document(), &PointDocument::statusNote);
        QTRY_COMPARE_WITH_TIMEOUT(frame.acquisition().state().portStatus.load(), PortStatus(),
                                  10000);

        // Enter takes a point whenever the list is looked at.
        QTRY_VERIFY_WITH_TIMEOUT(
            (pressKey(&frame, Qt::Key_Return), frame.document().points().size() >= 60), 120000);
        sim.setFault(VexaSimulator::Fault::None);

        for (QByteArrayView line : frame.document().points()) {
            const QByteArrayList words = line.toByteArray().split(' ');
            QCOMPARE(words.size(), 4);
            for (QByteArrayView word : words)
                QVERIFY2(word == "0" || isNumberText(word), line.toByteArray().toPercentEncoding());
        }
        bool savedAsZero = false;
        for (const QList<QVariant>& note : notes) {
            const QString text = note[0].toString();
            QVERIFY2(text.startsWith("Point ") || text.startsWith("No point taken"),
                     qPrintable(text));
            savedAsZero = savedAsZero || text.contains("stored with 0, not a number: ");
        }
        QVERIFY(savedAsZero);

        fixture.prompts.saveAnswers = {fixture.path("noisy.txt")};
        frame.document().saveAs();
        QFile file(fixture.path("noisy.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const PointFileReading reading = readPointLines(file, CommaRule::DecimalMark);
        QCOMPARE(reading.outcome, PointFileReading::Read);
        QVERIFY(reading.points.size() >= 60);
        fixture.prompts.answers = {UserPrompts::Answer::No};
        fixture.close();
    }
};

QTEST_MAIN(TestFrameLink)
#include "tst_framelink.moc"
