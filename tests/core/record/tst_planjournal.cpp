#include "core/record/crc32.h"
#include "core/record/pointdocument.h"
#include "documentrun.h"
#include "testfiles.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using Answer = UserPrompts::Answer;

namespace {

// A Kelvot's document in a start-up directory, after New.
struct Run : DocumentRun {
    explicit Run(const QString& dir) { start(dir); }
    // The restore question answered; the plan it brought back, if any.
    std::optional<JournalPlan> restore(Answer answer) {
        prompts.answers = {answer};
        QSignalSpy recovered(&document, &PointDocument::planRecovered);
        document.offerRecovery();
        if (recovered.isEmpty())
            return std::nullopt;
        return recovered[0][0].value<JournalPlan>();
    }
};

// A record as the journal writes it: "KJ", its type, a zero byte, the
// payload's length and the CRC-32 of the type and the payload, the payload.
QByteArray record(char type, const QByteArray& payload) {
    QByteArray header(12, '\0');
    header[0] = 'K';
    header[1] = 'J';
    header[2] = type;
    qToLittleEndian<quint32>(quint32(payload.size()), header.data() + 4);
    qToLittleEndian<quint32>(crc32Of(payload, crc32Of(QByteArrayView(&type, 1))),
                             header.data() + 8);
    return header + payload;
}

// Plans in no file.
const JournalPlan firstPlan{R"({"format": "kelvot-plan", "features": ["first"]})", {}, false, {}};
const JournalPlan secondPlan{R"({"format": "kelvot-plan", "features": ["second"]})", {}, false, {}};

} // namespace

// The measuring plan in the journal of unsaved points: kept like the points,
// the latest text winning, and restored with them.
class TestPlanJournal : public QObject {
    Q_OBJECT
  private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void restoredWithThePoints() {
        {
            Run crashed(dir());
            crashed.take(1, 2);
            crashed.document.journalPlan(firstPlan);
            crashed.take(3, 3);
            crashed.document.journalPlan(secondPlan);
        }
        Run next(dir());
        QSignalSpy replaced(&next.document, &PointDocument::listReplaced);
        QCOMPARE(next.restore(Answer::Yes), secondPlan);
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(next.document.points().size(), qsizetype(3));
        QVERIFY(next.document.modified());
        const QString question = next.prompts.messages[0].text;
        QVERIFY2(question.contains("Unsaved points found: 3, and an unsaved measuring plan"),
                 qPrintable(question));
    }

    // The plan in force comes back with the points it measured, from its file
    // or with changes in none, and with the feature being probed; the
    // question names its file.
    void planInForceRestoredWithThePoints_data() {
        QTest::addColumn<JournalPlan>("plan");
        QTest::addColumn<QString>("question");
        const QByteArray text = secondPlan.text;
        QTest::newRow("saved, probing") << JournalPlan{text, "/parts/flange.kplan", true, "C2"}
                                        << "Unsaved points found: 3, measured by the plan "
                                           "/parts/flange.kplan (last change";
        QTest::newRow("changed since") << JournalPlan{text, "/parts/flange.kplan", false, {}}
                                       << "Unsaved points found: 3, and unsaved changes of the "
                                          "plan /parts/flange.kplan (last change";
        QTest::newRow("in no file") << JournalPlan{text, {}, false, "L1"}
                                    << "Unsaved points found: 3, and an unsaved measuring plan";
    }

    void planInForceRestoredWithThePoints() {
        QFETCH(JournalPlan, plan);
        QFETCH(QString, question);
        {
            Run crashed(dir());
            crashed.document.journalPlan({firstPlan.text, "/parts/old.kplan", true, {}});
            crashed.take(1, 2);
            crashed.document.journalPlan(plan);
            crashed.take(3, 3);
        }
        Run next(dir());
        QCOMPARE(next.restore(Answer::Yes), plan);
        QVERIFY2(next.prompts.messages[0].text.contains(question),
                 qPrintable(next.prompts.messages[0].text));
        QCOMPARE(next.document.points().size(), qsizetype(3));
    }

    void givenUpWithThePoints() {
        {
            Run crashed(dir());
            crashed.take(1, 2);
            crashed.document.journalPlan(firstPlan);
        }
        {
            Run next(dir());
            QCOMPARE(next.restore(Answer::No), std::nullopt);
            QVERIFY(next.document.points().isEmpty());
        }
        Run third(dir());
        third.document.offerRecovery();
        QVERIFY(third.prompts.messages.isEmpty());
    }

    // A plan not yet saved is worth keeping beside a saved list, and after
    // New has started the next part.
    void keptWhenTheListIsSavedOrReplaced_data() {
        QTest::addColumn<bool>("newList");
        QTest::newRow("saved") << false;
        QTest::newRow("saved, then New") << true;
    }

    void keptWhenTheListIsSavedOrReplaced() {
        QFETCH(bool, newList);
        {
            Run crashed(dir());
            crashed.take(1, 3);
            crashed.document.journalPlan(firstPlan);
            crashed.prompts.saveAnswers = {dir() + "/part1.txt"};
            crashed.document.saveAs();
            QVERIFY(!crashed.document.modified());
            if (newList)
                crashed.document.newList();
        }
        Run next(dir());
        QCOMPARE(next.restore(Answer::Yes), firstPlan);
        QVERIFY2(next.prompts.messages[0].text.contains("Unsaved points found: 0, and an "),
                 qPrintable(next.prompts.messages[0].text));
        // The saved list is in its file: the list stays as the start left it.
        QVERIFY(next.document.points().isEmpty());
        QVERIFY(!next.document.modified());
        // The plan stays in the journal until it is saved.
        next.document.end();
        Run third(dir());
        QCOMPARE(third.restore(Answer::Yes), firstPlan);
    }

    // Without unsaved points a plan in its file is nothing to restore.
    void aSavedPlanIsNotOffered() {
        {
            Run crashed(dir());
            crashed.take(1, 3);
            crashed.document.journalPlan(firstPlan);
            crashed.prompts.saveAnswers = {dir() + "/part1.txt"};
            crashed.document.saveAs();
            crashed.document.journalPlan({firstPlan.text, dir() + "/part1.kplan", true, {}});
        }
        Run next(dir());
        next.document.offerRecovery();
        QVERIFY(next.prompts.messages.isEmpty());
    }

    // A journal written before plans were kept restores as it always did.
    void journalWithoutAPlan() {
        {
            Run crashed(dir());
            crashed.take(1, 4);
        }
        Run next(dir());
        QCOMPARE(next.restore(Answer::Yes), std::nullopt);
        QCOMPARE(next.document.points().size(), qsizetype(4));
        QVERIFY(next.prompts.messages[0].text.contains("Unsaved points found: 4 (last change"));
    }

    // A journal left by a Kelvot that kept only unsaved plans, by their text:
    // the plan comes back as one in no file.
    void planRecordOfAnEarlierVersion() {
        const QByteArray time(8, '\0');
        QVERIFY(writeFile(QDir(dir()).filePath("Kelvot.journal"),
                          record('S', time + "/parts/run1.txt") + record('A', time + "1 -1") +
                              record('L', time + firstPlan.text)));
        Run next(dir());
        QCOMPARE(next.restore(Answer::Yes), firstPlan);
        QVERIFY(next.prompts.messages[0].text.contains(
            "Unsaved points found: 1, and an unsaved measuring plan"));
        QCOMPARE(next.document.points(), PointList{"1 -1"});
    }

    // A plan record cut off by a crash, or with a wrong checksum, ends the
    // journal: the points and the plan before it count.
    void damagedPlanRecord_data() {
        QTest::addColumn<bool>("cutOff");
        QTest::newRow("cut off") << true;
        QTest::newRow("wrong checksum") << false;
    }

    void damagedPlanRecord() {
        QFETCH(bool, cutOff);
        QString journal;
        {
            Run crashed(dir());
            crashed.take(1, 2);
            crashed.document.journalPlan(firstPlan);
            crashed.take(3, 3);
            crashed.document.journalPlan(secondPlan);
            journal = crashed.document.journalFileName();
        }
        QByteArray bytes = readFile(journal);
        const qsizetype at = bytes.lastIndexOf("second");
        QVERIFY(at > 0);
        if (cutOff)
            bytes.truncate(at);
        else
            bytes[at] = 'S';
        QVERIFY(writeFile(journal, bytes));

        Run next(dir());
        QCOMPARE(next.restore(Answer::Yes), firstPlan);
        QCOMPARE(next.document.points().size(), qsizetype(3));
        // The damaged end is gone: what follows is whole again.
        next.document.journalPlan(secondPlan);
        next.document.end();
        Run third(dir());
        QCOMPARE(third.restore(Answer::Yes), secondPlan);
        QCOMPARE(third.document.points().size(), qsizetype(3));
    }

  private:
    QString dir() const { return m_dir->path(); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestPlanJournal)
#include "tst_planjournal.moc"
