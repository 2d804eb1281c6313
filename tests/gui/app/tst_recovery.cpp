#include "core/record/pointdocument.h"
#include "framefixture.h"
#include "gui/readout/readoutbar.h"
#include "plainsettings.h"
#include "vexasimulator.h"
#include "windowcontrols.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

// Unsaved points of a run that did not end properly are offered back once
// the main window is shown.
class TestRecovery : public QObject {
    Q_OBJECT
  private slots:
    void offeredOnceTheWindowIsShown() {
        FrameFixture f;
        leaveTwoUnsavedPoints(f);
        bool shownWhenAsked = false;
        f.prompts.duringPrompt = [&] { shownWhenAsked = f.frame && f.frame->isVisible(); };
        f.prompts.answers = {UserPrompts::Answer::Yes};

        QVERIFY(f.start());
        QTRY_COMPARE_WITH_TIMEOUT(f.prompts.messages.size(), 1, 10000);
        QVERIFY(shownWhenAsked);
        QVERIFY(f.prompts.messages[0].text.contains("Unsaved points found: 2 "));
        QCOMPARE(f.frame->document().points(), (PointList{"1.5 -2", "3 4"}));
        QCOMPARE(f.frame->windowTitle(), "Kelvot - " + f.frame->startDir() + "Unnamed.txt *");
        const auto* counter = barControl<QLabel>(*f.frame, "counter");
        QCOMPARE(counter->text(), QString("2"));

        // Closing and answering No gives the points up: the journal goes.
        f.prompts.answers = {UserPrompts::Answer::No};
        f.close();
        QVERIFY(!QFile::exists(f.path("Kelvot.journal")));
    }

    // Save-key points that come while the restore question is open wait for
    // the answer, then join the list that follows from it and its journal:
    // a run that ends without the close sequence offers them again.
    void saveKeyPointsDuringTheQuestion_data() {
        QTest::addColumn<UserPrompts::Answer>("answer");
        QTest::addColumn<PointList>("expected");
        const QByteArray saved = "7.000 -8.000";
        QTest::newRow("Yes") << UserPrompts::Answer::Yes << PointList{"1.5 -2", "3 4", saved};
        QTest::newRow("No") << UserPrompts::Answer::No << PointList{saved};
    }

    void saveKeyPointsDuringTheQuestion() {
        QFETCH(UserPrompts::Answer, answer);
        QFETCH(PointList, expected);
        FrameFixture f;
        leaveTwoUnsavedPoints(f);
        VexaSimulator sim;
        QVERIFY2(sim.start(), qPrintable(sim.errorString()));
        sim.setPosition(AxisX, 7000);
        sim.setPosition(AxisY, -8000);
        qputenv("KELVOT_COM1", sim.devicePath());
        bool arrivedDuringQuestion = false;
        f.prompts.duringPrompt = [&] {
            QSignalSpy reported(&f.frame->acquisition(), &Acquisition::savePointsReported);
            if (!QTest::qWaitFor(
                    [&] {
                        return f.frame->acquisition().connection().state == Connection::Answering;
                    },
                    10000))
                return;
            sim.pressSaveKey();
            arrivedDuringQuestion = reported.wait(10000) && f.frame->document().points().isEmpty();
        };
        f.prompts.answers = {answer};

        QVERIFY(f.start());
        QTRY_COMPARE_WITH_TIMEOUT(f.prompts.messages.size(), 1, 10000);
        QVERIFY(arrivedDuringQuestion);
        QCOMPARE(f.frame->document().points(), expected);

        f.frame.reset(); // no close sequence: the journal stays
        Settings settings;
        settings.assign(plainSettings());
        ScriptedPrompts prompts;
        prompts.answers = {UserPrompts::Answer::Yes};
        PointDocument next(settings, prompts);
        next.setStartDir(f.dir.path() + '/');
        next.offerRecovery();
        QCOMPARE(next.points(), expected);
    }

  private:
    // A run in the fixture's directory that took two points and is gone.
    static void leaveTwoUnsavedPoints(FrameFixture& f) {
        Settings settings;
        settings.assign(plainSettings());
        ScriptedPrompts prompts;
        PointDocument crashed(settings, prompts);
        crashed.setStartDir(f.dir.path() + '/');
        crashed.newList();
        crashed.addPoint({"1.5", "-2", "", ""});
        crashed.addPoint({"3", "4", "", ""});
    }
};

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
