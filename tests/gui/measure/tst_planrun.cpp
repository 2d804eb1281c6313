#include "gui/listview/pointlistview.h"
#include "measurewindow.h"

// A part measured by a plan through the window: what to probe next at each
// step, in the status bar and above the table, and a point taken far off
// the feature it is taken for, caught at its take.
class TestPlanRun : public QObject {
    Q_OBJECT
  private slots:
    void promptAtEachStep_data();
    void promptAtEachStep();
    void strayTakeQuestioned_data();
    void strayTakeQuestioned();
    void straySaveKeyPointKept();
};

namespace {

using Answer = UserPrompts::Answer;

// The first part: a hole C1 of 8 points about (20, 15), an edge L1 of 5 on
// y = 0 and their distance D1.
const std::vector<PlanePoint> firstEdge{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}};

// The next part lies 0.5 mm further in x and y; its hole is 10.04 across.
const std::vector<PlanePoint> nextHole = circlePoints(20.5, 15.5, 5.02, 8);
const std::vector<PlanePoint> nextEdge{{0.5, 0.5}, {10, 0.5}, {20, 0.5}, {30, 0.5}, {40, 0.5}};

// The hole's last point taken again, for the edge's first: 11.9503 - 0.5
// off the first part's edge moved as the hole moved.
const QString strayText = "11.450";

// The first part probed and the list started again for the next, by the plan.
void startNextPart(FrameFixture& f) {
    probe(f, Qt::Key_F7, circlePoints(20, 15, 5, 8));
    probe(f, Qt::Key_F6, firstEdge);
    ctrlClickFeatures(f, {"C1", "L1"});
    commandAction(*f.frame, "measureDistance")->trigger();
    f.prompts.answers = {Answer::No}; // the first part's points are not kept
    commandAction(*f.frame, "fileNew")->trigger();
    f.prompts.messages.clear();
}

QString promptText(FrameFixture& f) {
    return f.frame->features()->promptText();
}

} // namespace

void TestPlanRun::promptAtEachStep_data() {
    QTest::addColumn<char>("language");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("onePoint");
    QTest::addColumn<QString>("points");
    QTest::newRow("English") << 'E' << "Next: %1, point %2 of %3"
                             << "C1: 1 point"
                             << "C1: %1 points";
    QTest::newRow("German") << 'D' << "Als Nächstes: %1, Punkt %2 von %3"
                            << "C1: 1 Punkt"
                            << "C1: %1 Punkte";
}

// Without a plan the feature being probed counts its points; by the plan
// each step names the feature and point to probe next, in the status bar and
// above the table, until the part is done.
void TestPlanRun::promptAtEachStep() {
    QFETCH(char, language);
    QFETCH(QString, next);
    QFETCH(QString, onePoint);
    QFETCH(QString, points);
    FrameFixture f;
    QVERIFY(startHeld(f, 2, language));
    pressKey(f.frame.get(), Qt::Key_F7);
    const std::vector<PlanePoint> hole = circlePoints(20, 15, 5, 8);
    for (std::size_t i = 0; i < hole.size(); ++i) {
        take(f, hole[i].x, hole[i].y);
        const QString expected = i == 0 ? onePoint : points.arg(i + 1);
        QCOMPARE(promptText(f), expected);
        QCOMPARE(statusText(f), expected);
    }
    pressKey(f.frame.get(), Qt::Key_F8);
    QCOMPARE(promptText(f), QString());
    QCOMPARE(statusText(f), QString(language == 'E' ? "C1 finished" : "C1 abgeschlossen"));
    probe(f, Qt::Key_F6, firstEdge);
    f.prompts.answers = {Answer::No};
    commandAction(*f.frame, "fileNew")->trigger();

    std::vector<std::pair<QString, int>> steps;
    for (int point = 1; point <= 8; ++point)
        steps.emplace_back("C1", point);
    for (int point = 1; point <= 5; ++point)
        steps.emplace_back("L1", point);
    std::vector<PlanePoint> taken = nextHole;
    taken.insert(taken.end(), nextEdge.begin(), nextEdge.end());
    for (std::size_t step = 0; step < steps.size(); ++step) {
        const auto& [feature, point] = steps[step];
        const QString expected = next.arg(feature).arg(point).arg(feature == "C1" ? 8 : 5);
        QCOMPARE(promptText(f), expected);
        QCOMPARE(statusText(f), expected);
        take(f, taken[step].x, taken[step].y);
    }
    QCOMPARE(promptText(f), QString());
    QCOMPARE(statusText(f), QString());
    QCOMPARE(f.prompts.messages.size(), 1); // File > New's; no point was questioned
}

void TestPlanRun::strayTakeQuestioned_data() {
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Yes keeps it") << Answer::Yes;
    QTest::newRow("No deletes it") << Answer::No;
}

// An extra Enter at the hole's last point: the point is taken for the
// edge, far off where the first part had it, and asked about at once. The
// points that fit are not. Escape answers No (the real box's test).
void TestPlanRun::strayTakeQuestioned() {
    QFETCH(Answer, answer);
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    startNextPart(f);
    for (const PlanePoint& p : nextHole)
        take(f, p.x, p.y);
    QVERIFY(f.prompts.messages.isEmpty());

    f.prompts.answers = {answer};
    take(f, nextHole.back().x, nextHole.back().y);
    QCOMPARE(f.prompts.messages.size(), 1);
    QCOMPARE(f.prompts.messages[0].text,
             QString("Point 9 lies %1 mm off L1. Keep it?").arg(strayText));
    QCOMPARE(f.prompts.messages[0].buttons, UserPrompts::Buttons::YesNoEscapeNo);
    const Inspection& inspection = f.frame->inspection();
    if (answer == Answer::Yes) {
        QCOMPARE(f.frame->document().points().size(), 9);
        QCOMPARE(f.frame->view()->note(8), QString("L1 (%1 mm off)").arg(strayText));
        QCOMPARE(statusText(f), QString("Next: L1, point 2 of 5"));
        return;
    }
    QCOMPARE(f.frame->document().points().size(), 8);
    QVERIFY(!inspection.strayPoint(8));
    QCOMPARE(statusText(f), QString("Next: L1, point 1 of 5"));
    QCOMPARE(promptText(f), QString("Next: L1, point 1 of 5"));

    // The edge as it should be: nothing more is asked, and the distance
    // from the hole's centre to the edge is the part's.
    for (const PlanePoint& p : nextEdge)
        take(f, p.x, p.y);
    QCOMPARE(f.prompts.messages.size(), 1);
    QCOMPARE(f.frame->document().points().size(), 13);
    QCOMPARE(inspection.result(inspection.indexOf("L1")).state, FeatureState::Measured);
    QCOMPARE(cell(f, "D1", 2, FeatureTableModel::Value), QString("15.0000"));
}

// A save-key point is never dropped: the same stray point from the save
// key is kept without a question, marked in the list, and the status bar
// says so.
void TestPlanRun::straySaveKeyPointKept() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    startNextPart(f);
    for (const PlanePoint& p : nextHole)
        take(f, p.x, p.y);
    const QByteArray x = QByteArray::number(nextHole.back().x, 'f', 4);
    const QByteArray y = QByteArray::number(nextHole.back().y, 'f', 4);
    emit f.frame->acquisition().savePointsReported({AxisTexts{x, y, {}, {}}});
    QCOMPARE(f.frame->document().points().size(), 9);
    QVERIFY(f.prompts.messages.isEmpty());
    QCOMPARE(statusText(f),
             QString("Point 9 (save key) lies %1 mm off L1: kept and marked in the list")
                 .arg(strayText));
    QCOMPARE(f.frame->view()->note(8), QString("L1 (%1 mm off)").arg(strayText));
}

QTEST_MAIN(TestPlanRun)
#include "tst_planrun.moc"
