#include "acquisitiontestaccess.h"
#include "core/record/pointfile.h"
#include "framefixture.h"
#include "gui/app/mainframe.h"
#include "savepointwatch.h"
#include "vexasimulator.h"
#include "windowcontrols.h"

#include <QTest>

// Points from the controller's save key, through the real window and its
// acquisition thread, over a pseudo-terminal to the controller simulator.
class TestSaveKeyPoints : public QObject {
    Q_OBJECT

    std::unique_ptr<VexaSimulator> sim;

    // A simulator on COM1 and the window started on it with four axes,
    // once the controller answers.
    bool startOnSimulator(FrameFixture& f) {
        sim = std::make_unique<VexaSimulator>();
        if (!sim->start())
            return false;
        qputenv("KELVOT_COM1", sim->devicePath());
        if (!f.start(settingsFileBytes(4, "COM1", 115200)))
            return false;
        return QTest::qWaitFor(
            [&] { return f.frame->acquisition().connection().state == Connection::Answering; },
            10000);
    }

    // The thread goes back to polling: the simulator answers more queries.
    void letQueriesPass() {
        const qint64 answered = sim->answeredQueries();
        QTRY_VERIFY_WITH_TIMEOUT(sim->answeredQueries() >= answered + 12, 10000);
    }

  private slots:
    void cleanup() { sim.reset(); }

    // A point still on its way when the window closes joins the list
    // before the question about unsaved points.
    void pointOnItsWayAtClose() {
        FrameFixture f;
        QVERIFY(startOnSimulator(f));
        MainFrame& frame = *f.frame;
        sim->setPosition(AxisX, 7000);
        sim->setPosition(AxisY, 8000);
        const SavePointWatch watch(frame.acquisition());
        sim->pressSaveKey();
        QVERIFY(watch.waitWithoutEvents());
        QVERIFY(frame.document().points().isEmpty());

        f.prompts.answers = {UserPrompts::Answer::No};
        frame.close();
        QCOMPARE(f.prompts.messages.size(), 1);
        QCOMPARE(f.prompts.messages[0].text, QString("File not saved !\n\nSave ?"));
        QCOMPARE(frame.document().points(), PointList{"7.000 8.000 0.000 0.000"});
    }

    // An unpaced flood of reports gives one point for each report, no more
    // and no fewer; once the controller stops, the list stops growing and
    // Save As opens and writes every point.
    void floodGivesOnePointPerReport() {
        FrameFixture f;
        QVERIFY(startOnSimulator(f));
        MainFrame& frame = *f.frame;
        const PointList& points = frame.document().points();
        sim->setPosition(AxisX, -1250);
        sim->setPosition(AxisW, 3);

        sim->setSaveKeyFlood(true);
        QTRY_VERIFY_WITH_TIMEOUT(points.size() >= 3000, 120000);
        sim->setSaveKeyFlood(false);
        const qint64 reports = sim->saveKeyReports();
        QTRY_COMPARE_WITH_TIMEOUT(points.size(), reports, 60000);
        letQueriesPass();
        QCOMPARE(points.size(), reports);
        QCOMPARE(points.at(points.size() - 1), "-1.250 0.000 0.000 0.003");

        f.prompts.saveAnswers = {f.path("flood.txt")};
        commandAction(frame, "fileSaveAs")->trigger();
        QCOMPARE(f.prompts.saveDialogs.size(), 1);
        QFile file(f.path("flood.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(readPointLines(file, CommaRule::DecimalMark).points.size(), reports);
        f.close();
    }
};

QTEST_MAIN(TestSaveKeyPoints)
#include "tst_savekeypoints.moc"
