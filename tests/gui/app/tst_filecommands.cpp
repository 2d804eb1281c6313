#include "acquisitionthreads.h"
#include "core/common/userstore.h"
#include "framefixture.h"
#include "testfiles.h"
#include "userstorereset.h"
#include "windowcontrols.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

using Answer = UserPrompts::Answer;

namespace {

const QString discardText = "Data not saved.\n\nCurrent data will be lost!\n\nSave data first ?";

} // namespace

// The file commands reached through the window: their ids, keys and toolbar
// buttons, the title, the close sequence and the last-file entry. Their flow
// itself is the point document's, tested without a window.
class TestFileCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<FrameFixture> m_fixture;

    // A started frame with two unsaved points.
    FrameFixture& startWithPoints() {
        m_fixture = std::make_unique<FrameFixture>();
        FrameFixture& fx = *m_fixture;
        if (!fx.start())
            qFatal("the main window did not start");
        fx.frame->document().addPoint({"1.5", "-2", "", ""});
        fx.frame->document().addPoint({"3", "4", "", ""});
        return fx;
    }

    // Triggers the command `name` through the File menu's item or the
    // toolbar's button, or presses the keys `via`.
    void trigger(MainFrame& frame, const QString& via, const QString& name) {
        if (via == "menu" || via == "toolbar") {
            const QList<QAction*> actions =
                via == "menu" ? frame.menuBar()->actions().first()->menu()->actions()
                              : frame.findChild<QToolBar*>()->actions();
            for (QAction* action : actions)
                if (action->objectName() == name)
                    action->trigger();
        } else {
            frame.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&frame));
            QTest::keySequence(&frame, QKeySequence(via));
        }
    }

  private slots:
    void init() { clearUserStore(); }
    void cleanup() { m_fixture.reset(); }

    // Every way to a file command: the File menu, the keys, the toolbar.
    // The list holds unsaved points; "Save data first ?" is answered No.
    void commandsReachTheirHandlers_data() {
        QTest::addColumn<QString>("via");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("openDialogs");
        QTest::addColumn<int>("saveDialogs");
        QTest::addColumn<int>("pointsLeft");

        QTest::newRow("New menu") << "menu"
                                  << "fileNew" << 1 << 0 << 0 << 0;
        QTest::newRow("New Ctrl+N") << "Ctrl+N" << QString() << 1 << 0 << 0 << 0;
        QTest::newRow("New toolbar") << "toolbar"
                                     << "fileNew" << 1 << 0 << 0 << 0;
        QTest::newRow("Open menu") << "menu"
                                   << "fileOpen" << 1 << 1 << 0 << 2;
        QTest::newRow("Open Ctrl+O") << "Ctrl+O" << QString() << 1 << 1 << 0 << 2;
        QTest::newRow("Open toolbar") << "toolbar"
                                      << "fileOpen" << 1 << 1 << 0 << 2;
        QTest::newRow("Save menu") << "menu"
                                   << "fileSave" << 0 << 0 << 1 << 2;
        QTest::newRow("Save Ctrl+S") << "Ctrl+S" << QString() << 0 << 0 << 1 << 2;
        QTest::newRow("Save toolbar") << "toolbar"
                                      << "fileSave" << 0 << 0 << 1 << 2;
        QTest::newRow("Save As menu") << "menu"
                                      << "fileSaveAs" << 0 << 0 << 1 << 2;
    }

    void commandsReachTheirHandlers() {
        QFETCH(QString, via);
        QFETCH(QString, name);
        QFETCH(int, questions);
        QFETCH(int, openDialogs);
        QFETCH(int, saveDialogs);
        QFETCH(int, pointsLeft);

        FrameFixture& fx = startWithPoints();
        trigger(*fx.frame, via, name);
        QCOMPARE(fx.prompts.messages.size(), questions);
        if (questions)
            QCOMPARE(fx.prompts.messages[0].text, discardText);
        QCOMPARE(fx.prompts.openDialogs.size(), openDialogs);
        QCOMPARE(fx.prompts.saveDialogs.size(), saveDialogs);
        QCOMPARE(fx.frame->document().points().size(), pointsLeft);
    }

    // Closing asks about unsaved points, saves on Yes, and ends whatever the
    // answer: the window goes, the acquisition stops, the settings are written.
    void closeWithUnsavedPoints_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QByteArray>("run1");
        QTest::newRow("No") << Answer::No << QByteArray();
        QTest::newRow("Yes, Save As") << Answer::Yes << QByteArray("1.5 \t-2\r\n3 \t4\r\n");
    }

    void closeWithUnsavedPoints() {
        QFETCH(Answer, answer);
        QFETCH(QByteArray, run1);

        FrameFixture& fx = startWithPoints();
        QVERIFY(QFile::remove(fx.path("Kelvot.cfg")));
        fx.prompts.answers = {answer};
        fx.prompts.saveAnswers = {fx.path("run1.txt")};

        fx.frame->close();

        QCOMPARE(fx.prompts.messages.size(), 1);
        QCOMPARE(fx.prompts.messages[0].text, QString("File not saved !\n\nSave ?"));
        QVERIFY(!fx.frame->isVisible());
        QVERIFY(fx.frame->acquisition().state().stopRequested);
        QCOMPARE(runningThreads(fx.frame->acquisition()), 0);
        QVERIFY(QFile::exists(fx.path("Kelvot.cfg")));
        QCOMPARE(fx.readFile("run1.txt"), run1);
    }

    // Cancel to the question keeps the window as it was: the points, the
    // journal, and the acquisition, which runs again; the settings file is
    // not written. A later close ends as usual.
    void closeCancelled() {
        FrameFixture& fx = startWithPoints();
        QVERIFY(QFile::remove(fx.path("Kelvot.cfg")));
        fx.prompts.answers = {Answer::Cancel};

        fx.frame->close();

        QVERIFY(fx.frame->isVisible());
        QCOMPARE(fx.frame->document().points(), (PointList{"1.5 -2", "3 4"}));
        QVERIFY(fx.frame->document().modified());
        QVERIFY(QFile::exists(fx.frame->document().journalFileName()));
        QVERIFY(!QFile::exists(fx.path("Kelvot.cfg")));
        QCOMPARE(runningThreads(fx.frame->acquisition()), 1);
        QVERIFY(!fx.frame->acquisition().state().stopRequested);

        fx.prompts.answers = {Answer::No};
        fx.frame->close();
        QVERIFY(!fx.frame->isVisible());
        QCOMPARE(runningThreads(fx.frame->acquisition()), 0);
        QVERIFY(QFile::exists(fx.path("Kelvot.cfg")));
        QVERIFY(!QFile::exists(fx.frame->document().journalFileName()));
    }

    // The window's title follows the document's file and modified mark.
    void titleFollowsTheDocument() {
        FrameFixture& fx = startWithPoints();
        QCOMPARE(fx.frame->windowTitle(), "Kelvot - " + fx.frame->startDir() + "Unnamed.txt *");
        fx.prompts.saveAnswers = {fx.path("run1.txt")};
        commandAction(*fx.frame, "fileSaveAs")->trigger();
        QCOMPARE(fx.frame->windowTitle(), "Kelvot - " + fx.path("run1.txt"));
        commandAction(*fx.frame, "deleteLast")->trigger();
        QCOMPARE(fx.frame->windowTitle(), "Kelvot - " + fx.path("run1.txt") + " *");
        QVERIFY(writeFile(fx.path("words.txt"), "1 2\r\nX\r\n"));
        fx.prompts.answers = {Answer::No};
        fx.prompts.openAnswers = {fx.path("gone.txt")};
        commandAction(*fx.frame, "fileOpen")->trigger();
        QCOMPARE(fx.frame->windowTitle(), QString("Kelvot - "));
    }

    // The last-file entry shows the last written file and reopens it; a file
    // that is gone leaves an empty list without a message.
    void lastFileEntry() {
        FrameFixture& fx = startWithPoints();
        QAction* entry = commandAction(*fx.frame, "recentFile");
        updateMenus(*fx.frame);
        QCOMPARE(entry->text(), QString("Last file"));
        QVERIFY(!entry->isEnabled());

        QVERIFY(QDir(fx.dir.path()).mkpath("a rather long folder/with sub folders"));
        const QString path = fx.path("a rather long folder/with sub folders/run1.txt");
        fx.prompts.saveAnswers = {path};
        commandAction(*fx.frame, "fileSaveAs")->trigger();
        updateMenus(*fx.frame);
        QCOMPARE(entry->text(), abbreviatePath(path));
        QVERIFY(entry->text().size() <= 30);
        QVERIFY(entry->isEnabled());

        commandAction(*fx.frame, "fileNew")->trigger();
        entry->trigger();
        QCOMPARE(fx.frame->document().points(), (PointList{"1.5  -2", "3  4"}));
        QVERIFY(!fx.frame->document().modified());

        QVERIFY(QFile::remove(path));
        entry->trigger();
        QVERIFY(fx.frame->document().points().isEmpty());
        QCOMPARE(fx.frame->document().currentPath(), path);
        QVERIFY(fx.prompts.messages.isEmpty());
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
