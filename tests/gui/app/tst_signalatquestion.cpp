/*
 * Runs the application object inside the test process and signals that same process while a modal
 * question blocks its event loop. Each test prepares a directory, makes it current, shows the main
 * window and calls exec(), which must return 0. The settings file is removed before exec(), so
 * finding it afterwards proves that the shutdown wrote it. Both tests end in checkEndedInOrder(),
 * which replays the journal from disk and compares the number of unsaved points.
 */
#include "acquisitionthreads.h"
#include "core/record/pointjournal.h"
#include "framefixture.h"
#include "plainsettings.h"

#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace {

MainFrame* shownFrame() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<MainFrame*>(widget))
            return frame;
    return nullptr;
}

// Counts the message boxes shown, and raises SIGTERM once the first is open.
class SignalAtFirstBox : public QObject {
  public:
    SignalAtFirstBox() {
        qApp->installEventFilter(this);
        m_poll.setInterval(20);
        // A modal box runs its own event loop, in which timers still fire. Code placed after
        // exec() could not act while the box is open.
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) && !m_raised) {
                // Set before raising, so that a box still open at the next 20 ms tick does not
                // bring a second signal.
                m_raised = true;
                ::raise(SIGTERM);
            }
        });
        m_poll.start();
    }
    ~SignalAtFirstBox() override { qApp->removeEventFilter(this); }
    int boxesShown = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched))
            ++boxesShown;
        // The filter sits on the application and sees the events of other objects too; false lets
        // them pass on unchanged.
        return false;
    }

  private:
    QTimer m_poll;
    bool m_raised = false;
};

} // namespace

// SIGTERM while a real question is open: the program ends in order, the
// question closes unanswered, and nothing after it drops the journal, asks
// again or starts the acquisition anew.
class TestSignalAtQuestion : public QObject {
    Q_OBJECT
  public:
    explicit TestSignalAtQuestion(KelvotApp& app) : m_app(app) {}

  private:
    KelvotApp& m_app;

    void checkEndedInOrder(FrameFixture& f, const SignalAtFirstBox& signal, int unsaved) {
        QCOMPARE(signal.boxesShown, 1);
        QVERIFY(QFile::exists(f.path("Kelvot.cfg")));
        const JournalRecovery kept = replayJournal(f.readFile("Kelvot.journal")).state;
        QCOMPARE(kept.unsaved, unsaved);
        QVERIFY(!QFile::exists(f.path("Kelvot.journal.lock")));
    }

  private slots:
    void atTheRestoreQuestion() {
        FrameFixture f;
        {
            // A run in the same directory that took two points and was killed.
            Settings settings;
            settings.assign(plainSettings(2));
            ScriptedPrompts prompts;
            // The document goes out of scope without a save, so its journal stays behind with two
            // points. That is the 2 expected at the end.
            PointDocument killed(settings, prompts);
            killed.setStartDir(f.dir.path() + '/');
            killed.newList();
            killed.addPoint({"1.5", "-2", "", ""});
            killed.addPoint({"3", "4", "", ""});
        }
        QFile settings(f.path("Kelvot.cfg"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(settingsFileBytes());
        settings.close();
        QDir::setCurrent(f.dir.path());
        QVERIFY(m_app.showMainWindow());
        QVERIFY(QFile::remove(f.path("Kelvot.cfg"))); // written again by the end

        SignalAtFirstBox signal;
        QCOMPARE(m_app.exec(), 0);

        checkEndedInOrder(f, signal, 2);
    }

    void atTheUnsavedChangesQuestion() {
        FrameFixture f;
        QFile settings(f.path("Kelvot.cfg"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(settingsFileBytes());
        settings.close();
        QDir::setCurrent(f.dir.path());
        QVERIFY(m_app.showMainWindow());
        MainFrame* frame = shownFrame();
        QVERIFY(frame);
        frame->document().addPoint({"1", "2", "", ""});
        frame->document().addPoint({"3", "4", "", ""});
        frame->document().addPoint({"5", "6", "", ""});
        QVERIFY(QFile::remove(f.path("Kelvot.cfg")));

        SignalAtFirstBox signal;
        // Queued so that the close, and the question it brings up, happen inside exec(). A direct
        // call would open the box before the application's loop runs.
        QTimer::singleShot(0, frame, &QWidget::close);
        QCOMPARE(m_app.exec(), 0);

        checkEndedInOrder(f, signal, 3);
        QCOMPARE(runningThreads(frame->acquisition()), 0);
    }
};

// Written out instead of QTEST_MAIN because the tests need a KelvotApp as the application object;
// both tests share it.
int main(int argc, char** argv) {
    KelvotApp app(argc, argv);
    TestSignalAtQuestion test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_signalatquestion.moc"
