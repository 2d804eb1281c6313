#include "core/record/pointjournal.h"
#include "filesizelimit.h"
#include "framefixture.h"
#include "gui/app/journalpane.h"
#include "gui/app/mainframe.h"
#include "permissionshold.h"
#include "smallfilesystem.h"
#include "testfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QStatusBar>
#include <QTest>

#include <optional>

// The warning about unprotected points in the real main window's status
// bar, with the journal in a read-only directory or on a full medium.
class TestJournalPane : public QObject {
    Q_OBJECT

    static JournalPane* pane(MainFrame& frame) {
        return frame.statusBar()->findChild<JournalPane*>("journalPane");
    }
    static void addPoints(MainFrame& frame, int from, int to) {
        for (int n = from; n <= to; ++n)
            frame.document().addSaveKeyPoints(
                {{QByteArray::number(n) + ".125", QByteArray::number(-n) + ".5", "", ""}});
    }

  private slots:
    void shownWhileUnprotected_data() {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<char>("language");
        QTest::newRow("read-only directory") << "read-only" << 'E';
        QTest::newRow("medium full") << "full" << 'E';
        QTest::newRow("read-only directory, German") << "read-only" << 'D';
    }

    // It appears with the file and the reason, stays through other status
    // messages, and goes when the journal can be written again.
    void shownWhileUnprotected() {
        QFETCH(QString, cause);
        QFETCH(char, language);
        FrameFixture f;
        QVERIFY(f.start(settingsFileBytes(2, "COM1", 9600, 0, language)));
        MainFrame& frame = *f.frame;
        JournalPane* warning = pane(frame);
        QVERIFY(warning);
        QVERIFY(!warning->isVisible());
        const QFile::Permissions writable = QFileInfo(f.dir.path()).permissions();
        {
            PermissionsHold permissions;
            std::optional<FileSizeLimit> full;
            if (cause == "full") {
                addPoints(frame, 1, 5);
                full.emplace(4096);
            } else {
                QVERIFY(QFile::setPermissions(f.dir.path(), QFile::ReadOwner | QFile::ExeOwner));
            }
            addPoints(frame, 6, 300);
            QVERIFY(!frame.document().journalProtected());
            QVERIFY(warning->isVisible());
            QCOMPARE(warning->text(), frame.document().journalNote());
            QVERIFY(warning->text().contains(f.path("Kelvot.journal")));
            QVERIFY(warning->text().startsWith(language == 'D' ? "Nicht gesicherte"
                                                               : "Unsaved points"));

            frame.statusBar()->showMessage("Ready");
            frame.statusBar()->clearMessage();
            QVERIFY(warning->isVisible());
            addPoints(frame, 301, 302);
            QVERIFY(warning->isVisible());
            QVERIFY(QFile::setPermissions(f.dir.path(), writable));
        }
        frame.document().retryJournal();
        QVERIFY(frame.document().journalProtected());
        QVERIFY(!warning->isVisible());
        f.prompts.answers = {UserPrompts::Answer::No};
        f.close();
    }

    // Kelvot started on a small medium that fills up as points are taken:
    // the warning comes with the first point the journal cannot hold, the
    // points it held stay in it, and it goes once there is space again.
    void shownWhenTheMediumFillsUp() {
        FrameFixture f;
        SmallFileSystem medium(f.dir.path(), 64);
        if (!medium.mounted())
            QSKIP(qPrintable(medium.whyNot()));
        QVERIFY(f.start());
        MainFrame& frame = *f.frame;
        JournalPane* warning = pane(frame);
        addPoints(frame, 1, 100);
        QVERIFY(frame.document().journalProtected());
        QVERIFY(medium.fill());
        int taken = 100;
        while (frame.document().journalProtected() && taken < 5000) {
            ++taken;
            addPoints(frame, taken, taken);
        }
        QVERIFY(!frame.document().journalProtected());
        QVERIFY(warning->isVisible());
        QVERIFY2(warning->text().contains("No space left on device"), qPrintable(warning->text()));
        // Every point before the one it could not hold is in it.
        const JournalRecovery kept = replayJournal(f.readFile("Kelvot.journal")).state;
        QCOMPARE(kept.unsaved, taken - 1);
        addPoints(frame, taken + 1, taken + 1);
        QVERIFY(warning->isVisible());

        QVERIFY(medium.free());
        frame.document().retryJournal();
        QVERIFY(frame.document().journalProtected());
        QVERIFY(!warning->isVisible());
        QCOMPARE(replayJournal(f.readFile("Kelvot.journal")).state.unsaved, taken + 1);
        frame.document().end(); // the frame goes without its questions
        f.frame.reset();
    }

    // Started on a medium that is full already: the warning is there from
    // the start, and says why (not that every journal name is in use).
    void shownWhenStartedOnAFullMedium() {
        FrameFixture f;
        SmallFileSystem medium(f.dir.path(), 64);
        if (!medium.mounted())
            QSKIP(qPrintable(medium.whyNot()));
        QVERIFY(writeFile(f.path("Kelvot.cfg"), settingsFileBytes()));
        QVERIFY(medium.fill());
        QVERIFY(f.start({}));
        JournalPane* warning = pane(*f.frame);
        addPoints(*f.frame, 1, 3);
        QVERIFY(!f.frame->document().journalProtected());
        QVERIFY(warning->isVisible());
        QVERIFY2(warning->text().contains("No space left on device"), qPrintable(warning->text()));
        f.frame->document().end();
        f.frame.reset();
    }
};

QTEST_MAIN(TestJournalPane)
#include "tst_journalpane.moc"
