#include "core/record/pointdocument.h"
#include "documentrun.h"
#include "testfiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Answer = UserPrompts::Answer;

namespace {

// A Kelvot's document in a start-up directory, after New.
struct Run : DocumentRun {
    explicit Run(const QString& dir) { start(dir); }
    // The restore question answered; the plan it brought back, if any.
    std::optional<QByteArray> restore(Answer answer) {
        prompts.answers = {answer};
        QSignalSpy recovered(&document, &PointDocument::planRecovered);
        document.offerRecovery();
        if (recovered.isEmpty())
            return std::nullopt;
        return recovered[0][0].toByteArray();
    }
};

const QByteArray firstPlan = R"({"format": "kelvot-plan", "features": ["first"]})";
const QByteArray secondPlan = R"({"format": "kelvot-plan", "features": ["second"]})";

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

    void aSavedPlanIsNotOffered() {
        {
            Run crashed(dir());
            crashed.take(1, 3);
            crashed.document.journalPlan(firstPlan);
            crashed.prompts.saveAnswers = {dir() + "/part1.txt"};
            crashed.document.saveAs();
            crashed.document.journalPlan({}); // the plan is saved too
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
