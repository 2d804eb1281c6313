#include "core/common/commandids.h"
#include "core/record/pointdocument.h"
#include "framefixture.h"
#include "gui/readout/readoutbar.h"
#include "plainsettings.h"

#include <QLabel>
#include <QTest>

// Unsaved points of a run that did not end properly are offered back once
// the main window is shown.
class TestRecovery : public QObject {
    Q_OBJECT
  private slots:
    void offeredOnceTheWindowIsShown() {
        FrameFixture f;
        {
            // A run in the same directory that takes two points and is gone.
            Settings settings;
            settings.assign(plainSettings());
            ScriptedPrompts prompts;
            PointDocument crashed(settings, prompts);
            crashed.setStartDir(f.dir.path() + '/');
            crashed.newList();
            crashed.addPoint({"1.5", "-2", "", ""});
            crashed.addPoint({"3", "4", "", ""});
        }
        bool shownWhenAsked = false;
        f.prompts.duringPrompt = [&] { shownWhenAsked = f.frame && f.frame->isVisible(); };
        f.prompts.answers = {UserPrompts::Answer::Yes};

        QVERIFY(f.start());
        QTRY_COMPARE_WITH_TIMEOUT(f.prompts.messages.size(), 1, 10000);
        QVERIFY(shownWhenAsked);
        QVERIFY(f.prompts.messages[0].text.contains("Unsaved points found: 2 "));
        QCOMPARE(f.frame->document().points(), (PointList{"1.5 -2", "3 4"}));
        QCOMPARE(f.frame->windowTitle(), "Kelvot - " + f.frame->startDir() + "Unnamed.txt *");
        const auto* counter =
            static_cast<QLabel*>(f.frame->readoutBar()->control(ReadoutId::Counter));
        QCOMPARE(counter->text(), QString("2"));

        // Closing and answering No gives the points up: the journal goes.
        f.prompts.answers = {UserPrompts::Answer::No};
        f.close();
        QVERIFY(!QFile::exists(f.path("Kelvot.journal")));
    }
};

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
