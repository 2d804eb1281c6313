#include "core/record/pointdocument.h"
#include "core/record/pointjournal.h"
#include "documentrun.h"
#include "filesizelimit.h"
#include "permissionshold.h"
#include "testfiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <linux/capability.h>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using Answer = UserPrompts::Answer;

namespace {

// A Kelvot's document in a start-up directory, after New, its journal's
// reports watched from the start.
struct Run : DocumentRun {
    explicit Run(const QString& dir) { start(dir); }

    QSignalSpy journalFailures{&document, &PointDocument::journalFailed};
    QSignalSpy protection{&document, &PointDocument::journalProtectionChanged};
};

// Points n to m as the runs take them, after `points`.
PointList pointsFrom(int n, int m, PointList points = {}) {
    for (int i = n; i <= m; ++i)
        points.append(QByteArray::number(i) + " " + QByteArray::number(-i));
    return points;
}

// Runs the killable writer in `dir`: `points` points, then more on request.
class Writer {
  public:
    Writer(const QString& dir, int points) {
        m_process.start(QCoreApplication::applicationDirPath() + "/journalwriter",
                        {dir, QString::number(points)});
    }
    ~Writer() {
        m_process.kill();
        m_process.waitForFinished(30000);
    }
    // Waits for the report of `taken` points: "protected" or "unprotected".
    QByteArray report(int taken) {
        const QByteArray expected = "taken " + QByteArray::number(taken) + ' ';
        const QDeadlineTimer deadline(60000);
        while (!m_output.contains(expected) && m_process.state() != QProcess::NotRunning &&
               !deadline.hasExpired()) {
            m_process.waitForReadyRead(1000);
            m_output += m_process.readAllStandardOutput();
        }
        const qsizetype at = m_output.indexOf(expected);
        if (at < 0)
            return {};
        const qsizetype end = m_output.indexOf('\n', at);
        return m_output.mid(at + expected.size(), end - at - expected.size());
    }
    void take(int points) { m_process.write(QByteArray::number(points) + '\n'); }
    qint64 pid() const { return m_process.processId(); }
    bool kill() {
        m_process.kill();
        return m_process.waitForFinished(30000);
    }

  private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace

// The journal keeps the points not yet saved through an end without the
// close sequence: a crash, a kill, a power cut.
class TestPointJournal : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tempDir;
    QString dir() const { return m_tempDir->path(); }
    QString path(const QString& name) const { return QDir(dir()).filePath(name); }

  private slots:
    void init() { m_tempDir = std::make_unique<QTemporaryDir>(); }

    // Yes restores the list as it was, in order, with its path, marked
    // modified; No drops the journal.
    void offeredAfterAnEndWithoutTheCloseSequence_data() {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("Yes") << Answer::Yes;
        QTest::newRow("No") << Answer::No;
    }

    void offeredAfterAnEndWithoutTheCloseSequence() {
        QFETCH(Answer, answer);
        {
            Run crashed(dir());
            crashed.take(1, 5);
            crashed.document.deleteLastPoint();
            crashed.take(6, 6);
        } // ends without the close sequence

        {
            Run next(dir());
            next.prompts.answers = {answer};
            next.document.offerRecovery();

            QCOMPARE(next.prompts.messages.size(), 1);
            const QString question = next.prompts.messages[0].text;
            QVERIFY2(
                question.startsWith("Kelvot was not ended properly.\n\nUnsaved points found: 5 "),
                qPrintable(question));
            QVERIFY(question.endsWith("\n\nRestore them ?"));
            QVERIFY(question.contains(
                QLocale(QLocale::English).toString(QDate::currentDate(), QLocale::ShortFormat)));
            QCOMPARE(next.prompts.messages[0].caption, QString("Kelvot"));
            QCOMPARE(next.prompts.messages[0].buttons, UserPrompts::Buttons::YesNo);
            if (answer == Answer::Yes) {
                QCOMPARE(next.document.points(), pointsFrom(6, 6, pointsFrom(1, 4)));
                QVERIFY(next.document.modified());
                QCOMPARE(next.document.titleText(), "Kelvot - " + path("Unnamed.txt") + " *");
            } else {
                QVERIFY(next.document.points().isEmpty());
                QVERIFY(!next.document.modified());
            }
            // Restored points stay protected; dropped ones are not offered again.
            next.take(7, 7);
        }
        Run third(dir());
        third.prompts.answers = {Answer::Yes};
        third.document.offerRecovery();
        const PointList expected =
            answer == Answer::Yes ? pointsFrom(6, 7, pointsFrom(1, 4)) : pointsFrom(7, 7);
        QCOMPARE(third.document.points(), expected);
    }

    // After a save only what came later is unsaved; the path is the saved file's.
    void savedPointsAreNotOffered() {
        {
            Run crashed(dir());
            crashed.take(1, 3);
            crashed.prompts.saveAnswers = {path("run1.txt")};
            crashed.document.saveAs();
        }
        {
            Run next(dir());
            next.document.offerRecovery();
            QVERIFY(next.prompts.messages.isEmpty());
            next.prompts.answers = {Answer::No};
            next.prompts.openAnswers = {path("run1.txt")};
            next.document.open();
            next.take(4, 4);
        }
        Run last(dir());
        last.prompts.answers = {Answer::Yes};
        last.document.offerRecovery();
        QVERIFY(last.prompts.messages[0].text.contains("Unsaved points found: 1 "));
        QCOMPARE(last.document.points(), pointsFrom(4, 4, {"1  -1", "2  -2", "3  -3"}));
        QCOMPARE(last.document.currentPath(), path("run1.txt"));
        QVERIFY(last.document.modified());
    }

    // The close sequence removes the journal once the points are saved or
    // given up; a save that did not happen keeps it for the next start.
    void closeSequence_data() {
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<QString>("saveAs");
        QTest::addColumn<bool>("kept");
        QTest::newRow("No") << QList<Answer>{Answer::No} << "" << false;
        QTest::newRow("Yes, saved") << QList<Answer>{Answer::Yes} << "run1.txt" << false;
        QTest::newRow("Yes, Save As cancelled") << QList<Answer>{Answer::Yes} << "" << true;
    }

    void closeSequence() {
        QFETCH(QList<Answer>, answers);
        QFETCH(QString, saveAs);
        QFETCH(bool, kept);
        {
            Run run(dir());
            run.take(1, 2);
            run.prompts.answers = answers;
            run.prompts.saveAnswers = {saveAs.isEmpty() ? QString() : path(saveAs)};
            run.document.offerSaveOnClose();
            QCOMPARE(QFile::exists(path("Kelvot.journal")), kept);
        }
        Run next(dir());
        next.prompts.answers = {Answer::Yes};
        next.document.offerRecovery();
        QCOMPARE(next.document.points(), kept ? pointsFrom(1, 2) : PointList{});
    }

    // A termination signal while the close question is open: save-key points
    // that waited for the question join the journal, and whatever the
    // question then answers, nothing more is asked or written and the
    // journal stays, let go for the next start while this run still exists.
    void endDuringTheCloseQuestion_data() {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("Yes") << Answer::Yes;
        QTest::newRow("No") << Answer::No;
        QTest::newRow("Cancel") << Answer::Cancel;
    }

    void endDuringTheCloseQuestion() {
        QFETCH(Answer, answer);
        Run run(dir());
        run.take(1, 2);
        run.prompts.answers = {answer, Answer::Yes};
        run.prompts.saveAnswers = {path("saved.txt")};
        run.prompts.duringPrompt = [&run] {
            run.prompts.duringPrompt = nullptr;
            run.document.addSaveKeyPoints({{"3", "-3", "", ""}});
            run.document.end();
        };
        run.document.offerSaveOnClose();
        run.document.addPoint({"4", "-4", "", ""});
        run.document.newList();

        QCOMPARE(run.prompts.messages.size(), 1);
        QVERIFY(run.prompts.saveDialogs.isEmpty());
        QVERIFY(!QFile::exists(path("saved.txt")));
        Run next(dir());
        next.prompts.answers = {Answer::Yes};
        next.document.offerRecovery();
        QCOMPARE(next.document.points(), pointsFrom(1, 3));
    }

    // A termination signal while the restore question is open: the points
    // offered stay unsaved in the journal for the next start, and the
    // save-key points that waited for the answer join them there.
    void endDuringTheRestoreQuestion_data() {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("Yes") << Answer::Yes;
        QTest::newRow("No") << Answer::No;
    }

    void endDuringTheRestoreQuestion() {
        QFETCH(Answer, answer);
        {
            Run killed(dir());
            killed.take(1, 2);
        }
        {
            Run run(dir());
            run.prompts.answers = {answer};
            run.prompts.duringPrompt = [&run] {
                run.document.addSaveKeyPoints({{"3", "-3", "", ""}, {"4", "-4", "", ""}});
                run.document.end();
            };
            run.document.offerRecovery();
        }
        Run next(dir());
        next.prompts.answers = {Answer::Yes};
        next.document.offerRecovery();
        QCOMPARE(next.prompts.messages.size(), 1);
        QVERIFY(next.prompts.messages[0].text.contains("Unsaved points found: 4 "));
        QCOMPARE(next.document.points(), pointsFrom(1, 4));
    }

    // A second Kelvot in the same directory keeps a journal of its own and
    // never touches the first one's.
    void aSecondKelvotKeepsItsOwnJournal() {
        Run first(dir());
        first.take(1, 2);
        const QByteArray firstJournal = readFile(path("Kelvot.journal"));
        {
            Run second(dir());
            second.document.offerRecovery(); // the first one's points are not offered
            QVERIFY(second.prompts.messages.isEmpty());
            second.take(10, 11);
            QCOMPARE(readFile(path("Kelvot.journal")), firstJournal);
            QVERIFY(QFile::exists(path("Kelvot-2.journal")));
        } // the second one ends without the close sequence
        first.take(3, 3);

        Run third(dir());
        third.prompts.answers = {Answer::Yes};
        third.document.offerRecovery();
        QCOMPARE(third.document.points(), pointsFrom(10, 11));
        QCOMPARE(first.document.points(), pointsFrom(1, 3));
    }

    // Points left in a later journal are found when the first one is free.
    void aLaterJournalIsFoundWhenTheFirstIsFree() {
        {
            Run first(dir());
            Run second(dir());
            second.take(5, 6);
            QVERIFY(QFile::exists(path("Kelvot-2.journal")));
        } // neither ends with the close sequence; only the second took points

        Run next(dir());
        next.prompts.answers = {Answer::Yes};
        next.document.offerRecovery();
        QCOMPARE(next.prompts.messages.size(), 1);
        QCOMPARE(next.document.points(), pointsFrom(5, 6));
    }

    // A real process killed after its points: the next start finds them.
    void pointsOfAKilledKelvot() {
        Writer writer(dir(), 250);
        QCOMPARE(writer.report(250), QByteArray("protected"));
        QVERIFY(writer.kill());

        Run next(dir());
        next.prompts.answers = {Answer::Yes};
        next.document.offerRecovery();
        QCOMPARE(next.prompts.messages.size(), 1);
        QCOMPARE(next.document.points(), pointsFrom(1, 250));
    }

    // A folder in the journal's place: the next free name keeps the points.
    void folderInTheJournalsPlace() {
        QVERIFY(QDir(dir()).mkdir("Kelvot.journal"));
        {
            Run run(dir());
            run.take(1, 30);
            QVERIFY(run.document.journalProtected());
            QCOMPARE(run.document.journalFileName(), path("Kelvot-2.journal"));
            QCOMPARE(run.journalFailures.size(), 0);
        } // ended without the close sequence
        Run next(dir());
        next.prompts.answers = {Answer::Yes};
        next.document.offerRecovery();
        QCOMPARE(next.document.points(), pointsFrom(1, 30));
        QVERIFY(QFileInfo(path("Kelvot.journal")).isDir());
    }

    // A journal that cannot be written leaves the points unprotected, says
    // so once with its name and the reason, and notes it in the questions
    // about unsaved points. When it can be written again, at the next change
    // or by the interval's retry alone, every point is in it again: those
    // taken before, while and after it was unprotected.
    void unprotectedUntilTheJournalCanBeWritten_data() {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<bool>("byChange");
        QTest::newRow("medium full, next change") << "full" << true;
        QTest::newRow("medium full, interval") << "full" << false;
        QTest::newRow("read-only directory, next change") << "read-only" << true;
        QTest::newRow("read-only directory, interval") << "read-only" << false;
    }

    void unprotectedUntilTheJournalCanBeWritten() {
        QFETCH(QString, cause);
        QFETCH(bool, byChange);
        const QFile::Permissions writable = QFileInfo(dir()).permissions();
        {
            PermissionsHold permissions;
            std::optional<Run> run;
            {
                std::optional<FileSizeLimit> full;
                if (cause == "full") {
                    run.emplace(dir());
                    run->take(1, 10);
                    full.emplace(4096);
                } else {
                    QVERIFY(QFile::setPermissions(dir(), QFile::ReadOwner | QFile::ExeOwner));
                    run.emplace(dir());
                    run->take(1, 10);
                }
                run->take(11, 300);
                QVERIFY(!run->document.journalProtected());
                QCOMPARE(run->journalFailures.size(), 1);
                QCOMPARE(run->journalFailures[0][0].toString(), path("Kelvot.journal"));
                QCOMPARE(run->document.journalFileName(), path("Kelvot.journal"));
                QVERIFY(!run->document.journalProblem().isEmpty());
                QCOMPARE(run->document.journalNote(),
                         QString("Unsaved points are not protected against a crash: %1 cannot be "
                                 "written (%2).")
                             .arg(path("Kelvot.journal"), run->document.journalProblem()));
                run->prompts.answers = {Answer::Cancel};
                QVERIFY(!run->document.offerSaveOnClose());
                QCOMPARE(run->prompts.messages.last().text,
                         "File not saved !\n\nSave ?\n\n" + run->document.journalNote());
                QCOMPARE(run->protection.size(), 1);
                QCOMPARE(run->protection[0][0].toBool(), false);
                QVERIFY(QFile::setPermissions(dir(), writable));
            }
            if (byChange)
                run->take(301, 310);
            else
                QTRY_VERIFY_WITH_TIMEOUT(run->document.journalProtected(),
                                         10 * PointDocument::journalRetryMs);
            QVERIFY(run->document.journalProtected());
            QVERIFY(run->document.journalNote().isEmpty());
            QCOMPARE(run->protection.size(), 2);
            QCOMPARE(run->protection[1][0].toBool(), true);
            const int from = byChange ? 311 : 301;
            run->take(from, from + 9);
            run->document.deleteLastPoint();
        } // ended without the close sequence
        Run next(dir());
        next.prompts.answers = {Answer::Yes};
        next.document.offerRecovery();
        QCOMPARE(next.prompts.messages.size(), 1);
        const int last = byChange ? 319 : 309;
        QVERIFY(next.prompts.messages[0].text.contains(": " + QString::number(last)));
        QCOMPARE(next.document.points(), pointsFrom(1, last));
    }

    // A real process on a full medium until space returns, then killed: the
    // points it took while unprotected and after are found by the next start.
    void pointsTakenAfterSpaceReturnsSurviveAKill() {
        std::optional<Writer> writer;
        {
            FileSizeLimit full(4096);
            writer.emplace(dir(), 300);
        }
        QCOMPARE(writer->report(300), QByteArray("unprotected"));
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        QCOMPARE(prlimit(pid_t(writer->pid()), RLIMIT_FSIZE, &unlimited, nullptr), 0);
        writer->take(50);
        QCOMPARE(writer->report(350), QByteArray("protected"));
        QVERIFY(writer->kill());

        Run next(dir());
        next.prompts.answers = {Answer::Yes};
        next.document.offerRecovery();
        QCOMPARE(next.document.points(), pointsFrom(1, 350));
    }

    // Records as a run wrote them, their CRC-32 checksums given as bytes: a
    // journal left behind is read the same way by the next version.
    void writtenRecordsReplay() {
        const QByteArray time = QByteArray::fromHex("009cc70090010000"); // 2024-06-10
        const QByteArray bytes = QByteArray::fromHex("4b4a5300130000007c18e074") + time +
                                 "/d/run1.txt" + QByteArray::fromHex("4b4a420015000000cc441575") +
                                 "1 -1\n22 -22\n333 -333\n" +
                                 QByteArray::fromHex("4b4a41000c000000ee406ce9") + time + "4 -4";
        const JournalReplay replay = replayJournal(bytes);
        QCOMPARE(replay.validSize, bytes.size());
        QCOMPARE(replay.state.points, (PointList{"1 -1", "22 -22", "333 -333", "4 -4"}));
        QCOMPARE(replay.state.path, QString("/d/run1.txt"));
        QCOMPARE(replay.state.unsaved, 1);
        QCOMPARE(replay.state.lastChange, QDateTime::fromMSecsSinceEpoch(1718000000000));

        // A journal written now carries the same checksums.
        {
            PointJournal journal;
            QVERIFY(journal.open(dir()));
            QVERIFY(journal.startAfresh("/d/run1.txt"));
            QVERIFY(journal.recordAdds(PointList{"1 -1", "22 -22", "333 -333"}, {"4 -4"}));
        }
        const QByteArray written = readFile(path("Kelvot.journal"));
        QCOMPARE(written.mid(12 + 8 + 11, 33), bytes.mid(12 + 8 + 11, 33)); // the base record
    }

    // Cut anywhere (a crash in the middle of a record), the journal gives
    // every whole record before the cut; a damaged record ends it.
    void everyCutKeepsTheWholeRecordsBeforeIt() {
        {
            PointJournal journal;
            QVERIFY(journal.open(dir()));
            PointList points;
            QVERIFY(journal.startAfresh("/data/run1.txt"));
            for (const QByteArray line : {"1 -1", "2 -2", "3 -3"}) {
                QVERIFY(journal.recordAdds(points, {line}));
                points.append(line);
            }
            QVERIFY(journal.recordDelete(points));
            QVERIFY(journal.recordPath("/data/run2.txt"));
            QVERIFY(journal.recordAdds(points, {"4 -4"}));
        }
        const QByteArray bytes = readFile(path("Kelvot.journal"));
        const JournalReplay whole = replayJournal(bytes);
        QCOMPARE(whole.validSize, bytes.size());
        QCOMPARE(whole.state.points, (PointList{"1 -1", "2 -2", "4 -4"}));
        QCOMPARE(whole.state.path, QString("/data/run2.txt"));
        QCOMPARE(whole.state.unsaved, 3);

        qint64 lastValid = 0;
        for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
            const JournalReplay replay = replayJournal(QByteArrayView(bytes).first(cut));
            QVERIFY(replay.validSize <= cut && replay.validSize >= lastValid);
            lastValid = replay.validSize;
            const JournalReplay wholeRecords =
                replayJournal(QByteArrayView(bytes).first(replay.validSize));
            QCOMPARE(replay.state.points, wholeRecords.state.points);
        }

        QByteArray damaged = bytes;
        damaged[damaged.size() - 3] ^= 0x01; // in the last record
        const JournalReplay replay = replayJournal(damaged);
        QCOMPARE(replay.state.points, (PointList{"1 -1", "2 -2"}));
    }
};

QTEST_GUILESS_MAIN(TestPointJournal)
#include "tst_pointjournal.moc"
