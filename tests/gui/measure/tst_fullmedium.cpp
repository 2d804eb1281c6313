#include "core/inspection/planfile.h"
#include "filesizelimit.h"
#include "measurewindow.h"
#include "smallfilesystem.h"
#include "testfiles.h"

// The window's files on a medium that fills up: the point list and the plan
// on a small file system, and the settings at the close. Nothing is lost,
// and the message names the file and the system's reason.
class TestFullMedium : public QObject {
    Q_OBJECT
  private slots:
    void listAndPlanOnAFullMedium();
    void settingsNotWrittenAtTheClose();
};

namespace {

using Answer = UserPrompts::Answer;

const QString mediumFull = "No space left on device";

// Commands without a key of their own, as the menu runs them.
void runMenuCommand(FrameFixture& f, const QString& name) {
    commandAction(*f.frame, name)->trigger();
}

} // namespace

void TestFullMedium::listAndPlanOnAFullMedium() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    SmallFileSystem medium(f.path("small"), 64);
    if (!medium.mounted())
        QSKIP(qPrintable(medium.whyNot()));
    const QString list = medium.path("run1.txt");
    const QString planPath = medium.path("part.kplan");
    const QByteArray oldList = "20 \t15\r\n";
    QVERIFY(writeFile(list, oldList));
    f.prompts.openAnswers = {list};
    pressKey(f.frame.get(), Qt::Key_O, Qt::ControlModifier);
    probe(f, Qt::Key_F7, circlePoints(20, 15, 5));
    f.prompts.saveAnswers = {planPath};
    runMenuCommand(f, "planSave");
    const QByteArray oldPlan = readFile(planPath);
    QVERIFY(!oldPlan.isEmpty());
    Inspection& inspection = f.frame->inspection();
    inspection.setTolerance(0, Quantity::Diameter, Tolerance{10, 0.02, -0.02});
    QVERIFY(medium.fill());

    f.prompts.messages.clear();
    f.prompts.answers = {Answer::Yes}; // overwrite
    pressKey(f.frame.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.prompts.messages.size(), 2);
    QCOMPARE(f.prompts.messages[1].text,
             QString("Data not saved!\n\nStorage device full or write protected.\n\n%1 cannot be "
                     "written (%2).")
                 .arg(list, mediumFull));
    QCOMPARE(f.frame->windowTitle(), "Kelvot - " + list + " * - Plan: part.kplan *");
    QCOMPARE(readFile(list), oldList);

    f.prompts.saveAnswers = {planPath};
    runMenuCommand(f, "planSave");
    QCOMPARE(f.prompts.messages.size(), 3);
    QCOMPARE(f.prompts.messages[2].text,
             QString("Plan not saved!\n\nStorage device full or write protected.\n\n%1 cannot be "
                     "written (%2).")
                 .arg(planPath, mediumFull));
    QCOMPARE(readFile(planPath), oldPlan);
    QVERIFY(inspection.planModified());

    // Space again: the same commands write both.
    QVERIFY(medium.free());
    f.prompts.answers = {Answer::Yes};
    pressKey(f.frame.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.frame->windowTitle(), "Kelvot - " + list + " - Plan: part.kplan *");
    QCOMPARE(readFile(list).count("\r\n"), 5);
    f.prompts.saveAnswers = {planPath};
    runMenuCommand(f, "planSave");
    QCOMPARE(f.prompts.messages.size(), 4);
    QVERIFY(!inspection.planModified());
    QCOMPARE(f.frame->windowTitle(), "Kelvot - " + list + " - Plan: part.kplan");
    QCOMPARE(readPlanFile(planPath).plan, std::optional<Plan>(inspection.plan()));
}

// Kelvot.cfg is written at the close: a failure keeps the old file and says so.
void TestFullMedium::settingsNotWrittenAtTheClose() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    const QByteArray old = readFile(f.path("Kelvot.cfg"));
    {
        const FileSizeLimit full(16);
        f.frame->close();
    }
    QCOMPARE(f.prompts.messages.size(), 1);
    QCOMPARE(f.prompts.messages[0].text,
             QString("Settings not saved!\n\nStorage device full or write protected.\n\n%1 cannot "
                     "be written (File too large).")
                 .arg(f.frame->startDir() + "Kelvot.cfg"));
    QCOMPARE(readFile(f.path("Kelvot.cfg")), old);
}

QTEST_MAIN(TestFullMedium)
#include "tst_fullmedium.moc"
