#include "core/inspection/planfile.h"
#include "gui/listview/pointlistview.h"
#include "measurewindow.h"
#include "testfiles.h"

#include <QFile>

// Plans through the window: saved and opened by the Measure menu, the next
// part measured by them after File > New, damaged files refused, the
// unsaved-plan question, and features back from the journal after a crash.
class TestMeasurePlans : public QObject {
    Q_OBJECT
  private slots:
    void roundTripOfEveryKind();
    void nextPartByThePlan();
    void damagedPlanRefused_data();
    void damagedPlanRefused();
    void unsavedPlanQuestion_data();
    void unsavedPlanQuestion();
    void journalRestoresFeatures();
};

namespace {

using Answer = UserPrompts::Answer;

// A circle C1 of 8 points and an edge L1 of 5, as the walkthrough probes them.
void probeCircleAndEdge(FrameFixture& f, double radius) {
    probe(f, Qt::Key_F7, circlePoints(20, 15, radius, 8));
    probe(f, Qt::Key_F6, {{0, 0}, {10, 0.002}, {20, -0.001}, {30, 0.001}, {40, 0}});
}

// Every kind of feature, a method other than least squares, a tolerance and a datum.
void buildFullInspection(FrameFixture& f) {
    probeCircleAndEdge(f, 5);
    probe(f, Qt::Key_F7, circlePoints(50, 15, 5));
    probe(f, Qt::Key_F7, circlePoints(35, 40, 5));
    probe(f, Qt::Key_F6, {{-5, 0}, {-5, 10}, {-5, 20}});
    probe(f, Qt::Key_F5, {{60, 60}});
    const std::pair<const char*, QStringList> constructions[] = {
        {"measureDistance", {"C1", "C2"}},         {"measureAngle", {"L1", "L2"}},
        {"measureIntersection", {"L1", "L2"}},     {"measureMidpoint", {"C1", "P1"}},
        {"measureBoltCircle", {"C1", "C2", "C3"}}, {"measureAlign", {"L1", "C1"}}};
    for (const auto& [command, inputs] : constructions) {
        ctrlClickFeatures(f, inputs);
        commandAction(*f.frame, command)->trigger();
    }
    ctrlClickFeatures(f, {"L1"});
    commandAction(*f.frame, "fitMinimumZone")->trigger();
    Inspection& inspection = f.frame->inspection();
    inspection.setTolerance(inspection.indexOf("C1"), Quantity::Diameter, Tolerance{10, 0.02, 0});
}

void savePlanAs(FrameFixture& f, const QString& path) {
    f.prompts.saveAnswers = {path};
    commandAction(*f.frame, "planSave")->trigger();
}

} // namespace

// Saved with Save plan, the features deleted, opened with Open plan: the
// same plan, computed from the same points.
void TestMeasurePlans::roundTripOfEveryKind() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    // Every change the commands make to the table's model keeps to the rules of an item model.
    const QAbstractItemModelTester tester(model(f),
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    buildFullInspection(f);
    Inspection& inspection = f.frame->inspection();
    QCOMPARE(inspection.count(), 11);
    const Plan saved = inspection.plan();
    QVERIFY(inspection.planModified());
    // The plan in the title and above the table, marked while unsaved.
    const QString list = "Kelvot - " + f.frame->document().currentPath() + " *";
    QCOMPARE(f.frame->windowTitle(), list + " - Plan: not saved *");
    QCOMPARE(f.frame->features()->planText(), QString("Plan: not saved *"));

    savePlanAs(f, f.path("part.kplan"));
    QCOMPARE(f.frame->windowTitle(), list + " - Plan: part.kplan");
    QCOMPARE(f.frame->features()->planText(), QString("Plan: part.kplan"));
    QCOMPARE(f.prompts.saveDialogs.size(), 1);
    QCOMPARE(f.prompts.saveDialogs[0].filter, QString("Kelvot plan (*.kplan)"));
    QCOMPARE(f.prompts.saveDialogs[0].initial, f.frame->startDir() + "Kelvot.kplan");
    QVERIFY(!inspection.planModified());
    QCOMPARE(readPlanFile(f.path("part.kplan")).plan, std::optional<Plan>(saved));

    ctrlClickFeatures(f, {"C1", "L1", "L2", "P1"});
    commandAction(*f.frame, "measureDeleteFeature")->trigger();
    QCOMPARE(inspection.count(), 2);

    // The changed plan is offered for saving first: No.
    f.prompts.answers = {Answer::No};
    f.prompts.openAnswers = {f.path("part.kplan")};
    commandAction(*f.frame, "planOpen")->trigger();
    QCOMPARE(f.prompts.messages.size(), 1);
    QCOMPARE(f.prompts.messages[0].text, QString("Plan not saved !\n\nSave it ?"));
    QCOMPARE(f.prompts.openDialogs[0].initial, f.dir.path() + '/');
    QCOMPARE(inspection.plan(), saved);
    QVERIFY(!inspection.planModified());
    for (qsizetype i = 0; i < inspection.count(); ++i)
        QVERIFY2(inspection.result(i).state == FeatureState::Measured,
                 qPrintable(inspection.definition(i).name));
    QCOMPARE(f.frame->features()->datumText(), QString("Datum: L1 / C1"));
    QCOMPARE(cell(f, "C1", 0, FeatureTableModel::Value), QString("0.0000"));
}

// File > New with a plan: the list empties, the features wait, and as the
// next part's points are taken in the plan's order they fill and judge
// themselves without a Measure key.
void TestMeasurePlans::nextPartByThePlan() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    probeCircleAndEdge(f, 5.005);
    ctrlClickFeatures(f, {"C1", "L1"});
    commandAction(*f.frame, "measureDistance")->trigger();
    Inspection& inspection = f.frame->inspection();
    inspection.setTolerance(0, Quantity::Diameter, Tolerance{10, 0.02, -0.02});
    QCOMPARE(cell(f, "C1", 2, FeatureTableModel::Verdict), QString("in"));
    savePlanAs(f, f.path("part.kplan"));

    f.prompts.answers = {Answer::No}; // the points of the first part are not kept
    commandAction(*f.frame, "fileNew")->trigger();
    QCOMPARE(f.prompts.messages.size(), 1);
    QVERIFY(f.frame->document().points().isEmpty());
    // The features were chosen in the table; the new list has the keys.
    QCOMPARE(QApplication::focusWidget(), f.frame->view());
    QCOMPARE(inspection.count(), 3);
    QCOMPARE(cell(f, "C1", 0, FeatureTableModel::State), QString("waiting for points"));
    QCOMPARE(cell(f, "L1", 0, FeatureTableModel::State), QString("waiting for points"));
    QCOMPARE(cell(f, "D1", 0, FeatureTableModel::State), QString("waiting for C1"));

    const std::vector<PlanePoint> hole = circlePoints(20.5, 15.5, 5.02, 8);
    for (const PlanePoint& p : hole)
        take(f, p.x, p.y);
    QCOMPARE(cell(f, "C1", 2, FeatureTableModel::Value), QString("10.0400"));
    QCOMPARE(cell(f, "C1", 2, FeatureTableModel::Verdict), QString("OUT"));
    QCOMPARE(cell(f, "L1", 0, FeatureTableModel::State), QString("waiting for points"));
    for (const PlanePoint& p : std::vector<PlanePoint>{{0, 1}, {10, 1}, {20, 1}, {30, 1}, {40, 1}})
        take(f, p.x, p.y);
    QVERIFY(!inspection.openFeature());
    QCOMPARE(inspection.result(1).state, FeatureState::Measured);
    QCOMPARE(inspection.result(2).state, FeatureState::Measured);
    QCOMPARE(inspection.featuresOfPoint(12), QString("L1"));
    QVERIFY(!inspection.planModified());
}

void TestMeasurePlans::damagedPlanRefused_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::newRow("cut short") << QByteArray(R"({"format": "kelvot-plan", "version": 1, "pl)")
                               << "JSON";
    QTest::newRow("foreign") << QByteArray(R"({"name": "a shopping list"})") << "format";
    QTest::newRow("newer version")
        << QByteArray(R"({"format": "kelvot-plan", "version": 7})") << "version 7";
}

// Nothing changes, and the message says what is wrong with the file.
void TestMeasurePlans::damagedPlanRefused() {
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    probeCircleAndEdge(f, 5);
    savePlanAs(f, f.path("good.kplan"));
    const Plan before = f.frame->inspection().plan();
    QVERIFY(writeFile(f.path("bad.kplan"), content));

    f.prompts.openAnswers = {f.path("bad.kplan")};
    commandAction(*f.frame, "planOpen")->trigger();
    QCOMPARE(f.prompts.messages.size(), 1);
    QVERIFY2(f.prompts.messages[0].text.startsWith("Plan not opened!\n\n"),
             qPrintable(f.prompts.messages[0].text));
    QVERIFY2(f.prompts.messages[0].text.contains(reason), qPrintable(f.prompts.messages[0].text));
    QCOMPARE(f.prompts.messages[0].icon, UserPrompts::Icon::Error);
    QCOMPARE(f.frame->inspection().plan(), before);
    QCOMPARE(f.frame->document().points().size(), 13);
    QCOMPARE(f.frame->inspection().result(0).state, FeatureState::Measured);
}

void TestMeasurePlans::unsavedPlanQuestion_data() {
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("planSaved");
    QTest::newRow("cancel") << QList<Answer>{Answer::Cancel} << false << false;
    QTest::newRow("no") << QList<Answer>{Answer::No, Answer::No} << true << false;
    QTest::newRow("yes") << QList<Answer>{Answer::Yes, Answer::No} << true << true;
}

// Closing with an unsaved plan asks about it before the points' question.
void TestMeasurePlans::unsavedPlanQuestion() {
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, closed);
    QFETCH(bool, planSaved);
    FrameFixture f;
    QVERIFY(startHeld(f, 2, 'D'));
    probeCircleAndEdge(f, 5);
    f.prompts.answers = answers;
    f.prompts.saveAnswers = {f.path("part.kplan")};
    QCOMPARE(f.frame->close(), closed);
    QCOMPARE(f.prompts.messages[0].text,
             QString("Der Prüfplan wurde noch nicht gesichert!\n\nJetzt sichern ?"));
    QCOMPARE(f.prompts.messages[0].buttons, UserPrompts::Buttons::YesNoCancel);
    QCOMPARE(f.prompts.messages.size(), answers.size());
    QCOMPARE(QFile::exists(f.path("part.kplan")), planSaved);
}

// Features and a tolerance of a run that ended without saving come back
// with the restore question, and stay unsaved until saved.
void TestMeasurePlans::journalRestoresFeatures() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    probeCircleAndEdge(f, 5);
    f.frame->inspection().setTolerance(0, Quantity::Diameter, Tolerance{10, 0.02, -0.02});
    const Plan plan = f.frame->inspection().plan();
    // Ended as by a termination signal: the journal stays behind.
    f.frame->endWithoutQuestions();
    f.frame.reset();

    f.prompts.answers = {Answer::Yes};
    QVERIFY(startHeld(f, 2));
    QTRY_COMPARE_WITH_TIMEOUT(f.prompts.messages.size(), 1, 10000);
    QVERIFY(f.prompts.messages[0].text.contains("an unsaved measuring plan"));
    QCOMPARE(f.frame->document().points().size(), 13);
    QCOMPARE(f.frame->inspection().plan(), plan);
    QCOMPARE(cell(f, "C1", 2, FeatureTableModel::Verdict), QString("in"));

    // Still in no file: the plan is asked about at the close.
    f.prompts.answers = {Answer::Cancel};
    QVERIFY(!f.frame->close());
    QCOMPARE(f.prompts.messages[1].text, QString("Plan not saved !\n\nSave it ?"));
}

QTEST_MAIN(TestMeasurePlans)
#include "tst_measureplans.moc"
