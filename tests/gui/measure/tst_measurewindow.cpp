#include "gui/listview/pointlistview.h"
#include "gui/plot/plotview.h"
#include "measurewindow.h"
#include "testfiles.h"

#include <QLineEdit>
#include <QMenuBar>

// Measuring through the real window with the keys: probing, features from a
// list selection, constructions and the datum from the table's selection,
// tolerances edited in the table.
class TestMeasureWindow : public QObject {
    Q_OBJECT
  private slots:
    void measureMenuBetweenDisplayAndHelp_data();
    void measureMenuBetweenDisplayAndHelp();
    void probeLineAndCircleWithKeysOnly();
    void finishWithTooFewPointsStaysOpen_data();
    void finishWithTooFewPointsStaysOpen();
    void deleteDuringProbing();
    void featureFromListSelection();
    void linesWithoutAFieldAreLeftOut();
    void construction_data();
    void construction();
    void alignmentShown();
    void fitMethodFollowsTheSelectedFeature();
    void deleteFeatureTakesWhatIsMadeOfIt();
    void toleranceVerdictAtLimits_data();
    void toleranceVerdictAtLimits();
    void enterWhileEditingCommitsAndTakesNoPoint();
    void escapeReturnsToTheList();
    void tableAndPlotSelectTogether();
    void f4EntersAtTheSelectedFeature();
    void limitTypedBeforeItsNominal();
    void onlyTheDatumsValuesWait();
    void constructionNamesTheRefusedInput();
};

namespace {

const std::vector<PlanePoint> lineAlongX{{-20, -10}, {0, -10}, {20, -10}};

// A line at 30 degrees through (-10, -10).
std::vector<PlanePoint> lineAt30() {
    const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
    return {{-10, -10}, {-10 + 10 * c, -10 + 10 * s}, {-10 + 20 * c, -10 + 20 * s}};
}

// Three holes, two edges and a point: C1, C2, C3, L1, L2, P1.
void probePart(FrameFixture& f) {
    probe(f, Qt::Key_F7, circlePoints(0, 0, 5));
    probe(f, Qt::Key_F7, circlePoints(30, 0, 5));
    probe(f, Qt::Key_F7, circlePoints(15, 20, 5));
    probe(f, Qt::Key_F6, lineAlongX);
    probe(f, Qt::Key_F6, lineAt30());
    probe(f, Qt::Key_F5, {{5, 5}});
}

double valueOf(const FeatureResult& result, Quantity quantity) {
    for (const QuantityValue& v : result.values)
        if (v.quantity == quantity)
            return v.value;
    return std::nan("");
}

} // namespace

void TestMeasureWindow::measureMenuBetweenDisplayAndHelp_data() {
    QTest::addColumn<char>("language");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("English") << 'E' << QStringList{"&File", "&Setup", "&Display", "&Measure", "&?"};
    QTest::newRow("German") << 'D'
                            << QStringList{"&Datei", "&Einstellungen", "&Ansicht", "&Messen", "&?"};
}

// The menu and its keys; every item has a prompt in the status bar.
void TestMeasureWindow::measureMenuBetweenDisplayAndHelp() {
    QFETCH(char, language);
    QFETCH(QStringList, titles);
    FrameFixture f;
    QVERIFY(startHeld(f, 2, language));
    QStringList shown;
    for (const QAction* menu : f.frame->menuBar()->actions())
        shown.append(menu->text());
    QCOMPARE(shown, titles);

    const QMenu* measure = f.frame->menuBar()->actions()[3]->menu();
    for (const QAction* item : measure->actions())
        QVERIFY2(item->isSeparator() || item->menu() || !item->statusTip().isEmpty(),
                 qPrintable(item->text()));
    const std::pair<const char*, Qt::Key> keys[] = {{"measurePoint", Qt::Key_F5},
                                                    {"measureLine", Qt::Key_F6},
                                                    {"measureCircle", Qt::Key_F7},
                                                    {"measureFinish", Qt::Key_F8},
                                                    {"focusFeatures", Qt::Key_F4}};
    for (const auto& [command, key] : keys) {
        QVERIFY(commandAction(*f.frame, command)->shortcuts().contains(QKeySequence(key)));
        QVERIFY(measure->actions().contains(commandAction(*f.frame, command)) ||
                QByteArray(command) == "focusFeatures");
    }
}

// F6, three points, F8; F7, four points, F8: fitted after each point, shown
// in the table with the points' decimals, each point named in the list.
void TestMeasureWindow::probeLineAndCircleWithKeysOnly() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    // Every change the keys make to the table's model keeps to the rules of an item model.
    const QAbstractItemModelTester tester(model(f),
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    Inspection& inspection = f.frame->inspection();
    // The Measure menu shown before probing leaves F8 working.
    updateMenus(*f.frame);
    QCOMPARE(f.frame->view()->layout().noteWidth, 0);

    pressKey(f.frame.get(), Qt::Key_F6);
    QCOMPARE(statusText(f), QString("Probing L1: take its points, F8 finishes"));
    QVERIFY(f.frame->view()->layout().noteWidth > 0);
    QVERIFY(!table(f)->isHidden());
    take(f, 0, 0);
    QCOMPARE(cell(f, "L1", 0, FeatureTableModel::State), QString("probing: 1 point"));
    QCOMPARE(cell(f, "L1", 0, FeatureTableModel::Value), QString());
    take(f, 10, 10);
    QCOMPARE(cell(f, "L1", 0, FeatureTableModel::Value), QString("45.0000"));
    QCOMPARE(cell(f, "L1", 0, FeatureTableModel::State), QString("probing: 2 points"));
    take(f, 20, 20.001);
    pressKey(f.frame.get(), Qt::Key_F8);
    QCOMPARE(statusText(f), QString("L1 finished"));
    QVERIFY(!inspection.openFeature());
    QCOMPARE(inspection.result(0).state, FeatureState::Measured);
    QCOMPARE(cell(f, "L1", 0, FeatureTableModel::Name), QString("L1"));
    QCOMPARE(cell(f, "L1", 0, FeatureTableModel::Kind), QString("line"));
    QCOMPARE(cell(f, "L1", 0, FeatureTableModel::Points), QString("3"));
    QCOMPARE(cell(f, "L1", 0, FeatureTableModel::Method), QString("least squares"));
    QCOMPARE(cell(f, "L1", 1, FeatureTableModel::QuantityColumn), QString("straightness"));

    probe(f, Qt::Key_F7, circlePoints(40, 10, 6.25, 8, 10));
    QCOMPARE(f.frame->document().points().size(), 11);
    QCOMPARE(cell(f, "C1", 0, FeatureTableModel::Value), QString("40.0000"));
    QCOMPARE(cell(f, "C1", 1, FeatureTableModel::Value), QString("10.0000"));
    QCOMPARE(cell(f, "C1", 2, FeatureTableModel::Value), QString("12.5000"));
    QCOMPARE(inspection.featuresOfPoint(2), QString("L1"));
    QCOMPARE(inspection.featuresOfPoint(3), QString("C1"));
}

void TestMeasureWindow::finishWithTooFewPointsStaysOpen_data() {
    QTest::addColumn<char>("language");
    QTest::addColumn<QString>("message");
    QTest::newRow("English") << 'E' << "Too few points: a line needs 2";
    QTest::newRow("German") << 'D' << "Zu wenige Punkte: eine Gerade braucht 2";
}

void TestMeasureWindow::finishWithTooFewPointsStaysOpen() {
    QFETCH(char, language);
    QFETCH(QString, message);
    FrameFixture f;
    QVERIFY(startHeld(f, 2, language));
    pressKey(f.frame.get(), Qt::Key_F6);
    take(f, 1, 2);
    pressKey(f.frame.get(), Qt::Key_F8);
    QCOMPARE(statusText(f), message);
    QCOMPARE(f.frame->inspection().openFeature(), std::optional<qsizetype>(0));

    // The next point completes it.
    take(f, 3, 4);
    pressKey(f.frame.get(), Qt::Key_F8);
    QVERIFY(!f.frame->inspection().openFeature());
    QCOMPARE(f.frame->inspection().result(0).state, FeatureState::Measured);
}

// Ctrl+Backspace takes the last point out of the list and out of its feature.
void TestMeasureWindow::deleteDuringProbing() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    pressKey(f.frame.get(), Qt::Key_F7);
    for (const PlanePoint& p : circlePoints(0, 0, 5))
        take(f, p.x, p.y);
    f.prompts.answers = {UserPrompts::Answer::Yes}; // asked, as it lies far off the circle
    take(f, 50, 50);                                // a slip
    QCOMPARE(f.prompts.messages.size(), 1);
    QCOMPARE(f.frame->inspection().result(0).pointsUsed, 5);
    pressKey(f.frame.get(), Qt::Key_Backspace, Qt::ControlModifier);
    QCOMPARE(f.frame->document().points().size(), 4);
    QCOMPARE(f.frame->inspection().result(0).pointsUsed, 4);
    QCOMPARE(cell(f, "C1", 2, FeatureTableModel::Value), QString("10.0000"));
    QCOMPARE(f.frame->inspection().featuresOfPoint(4), QString());
    pressKey(f.frame.get(), Qt::Key_F8);
    QCOMPARE(f.frame->inspection().definition(0).points, (std::vector<qsizetype>{0, 1, 2, 3}));
}

// Points taken first, chosen with Shift+Up, then F6: the line of those
// points; the choice is used up, so F6 again probes.
void TestMeasureWindow::featureFromListSelection() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    take(f, 99, 99);
    take(f, 0, 0);
    take(f, 1, 1);
    take(f, 2, 2);
    pressKey(f.frame.get(), Qt::Key_Up, Qt::ShiftModifier);
    pressKey(f.frame.get(), Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(f.frame->view()->selectedPoints(), (std::vector<qsizetype>{1, 2, 3}));
    pressKey(f.frame.get(), Qt::Key_F6);
    Inspection& inspection = f.frame->inspection();
    QCOMPARE(inspection.count(), 1);
    QCOMPARE(inspection.definition(0).points, (std::vector<qsizetype>{1, 2, 3}));
    QCOMPARE(cell(f, "L1", 0, FeatureTableModel::Value), QString("45.0000"));
    QVERIFY(!inspection.openFeature());
    QVERIFY(f.frame->view()->selectedPoints().empty());

    pressKey(f.frame.get(), Qt::Key_F6);
    QCOMPARE(inspection.openFeature(), std::optional<qsizetype>(1));
}

// A circle chosen from an opened file with a blank line and a line without
// its Y: the list shows every line, with zeros for the missing fields, and
// the circle leaves those two lines out, counted beside its points.
void TestMeasureWindow::linesWithoutAFieldAreLeftOut() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    QVERIFY(writeFile(f.path("hole.txt"), "10 \t0\r\n0 \t10\r\n\r\n-10 \t0\r\n7.5\r\n0 \t-10\r\n"));
    f.prompts.openAnswers = {f.path("hole.txt")};
    f.frame->document().open();
    QCOMPARE(f.frame->view()->rowTexts(2), (QStringList{"3: ", "0", "0"}));
    QCOMPARE(f.frame->view()->rowTexts(4), (QStringList{"5: ", "7.5", "0"}));
    pressKey(f.frame.get(), Qt::Key_End);
    pressKey(f.frame.get(), Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(f.frame->view()->selectedPoints(), (std::vector<qsizetype>{0, 1, 2, 3, 4, 5}));
    pressKey(f.frame.get(), Qt::Key_F7);
    const Inspection& inspection = f.frame->inspection();
    QCOMPARE(inspection.count(), 1);
    const FeatureResult& circle = inspection.result(0);
    QCOMPARE(circle.state, FeatureState::Measured);
    QCOMPARE(circle.fitted.size(), std::size_t(4));
    QVERIFY(std::abs(valueOf(circle, Quantity::Diameter) - 20.0) < 1e-9);
    QCOMPARE(cell(f, "C1", 0, FeatureTableModel::Points), QString("4 (2 left out)"));
}

void TestMeasureWindow::construction_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("message");
    const auto q = [](Quantity quantity) { return int(quantity); };
    QTest::newRow("distance of centres")
        << "measureDistance" << QStringList{"C1", "C2"} << q(Quantity::Length) << 30.0 << "";
    QTest::newRow("distance point to line")
        << "measureDistance" << QStringList{"P1", "L1"} << q(Quantity::Length) << 15.0 << "";
    QTest::newRow("angle in selection order")
        << "measureAngle" << QStringList{"L1", "L2"} << q(Quantity::Angle) << 30.0 << "";
    QTest::newRow("angle the other way")
        << "measureAngle" << QStringList{"L2", "L1"} << q(Quantity::Angle) << 150.0 << "";
    QTest::newRow("intersection") << "measureIntersection" << QStringList{"L1", "L2"}
                                  << q(Quantity::X) << -10.0 << "";
    QTest::newRow("midpoint") << "measureMidpoint" << QStringList{"C1", "C2"} << q(Quantity::X)
                              << 15.0 << "";
    QTest::newRow("bolt circle") << "measureBoltCircle" << QStringList{"C1", "C2", "C3"}
                                 << q(Quantity::Diameter) << 31.25 << "";
    QTest::newRow("angle of circles") << "measureAngle" << QStringList{"C1", "C2"} << 0 << 0.0
                                      << "Not made (angle): features of the wrong kind";
    QTest::newRow("nothing selected") << "measureDistance" << QStringList{} << 0 << 0.0
                                      << "Select the features in the table first";
}

// The features chosen in the table, in the order chosen, make the construction.
void TestMeasureWindow::construction() {
    QFETCH(QString, command);
    QFETCH(QStringList, selected);
    QFETCH(int, quantity);
    QFETCH(double, value);
    QFETCH(QString, message);
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    probePart(f);
    Inspection& inspection = f.frame->inspection();
    QCOMPARE(inspection.count(), 6);
    ctrlClickFeatures(f, selected);
    QCOMPARE(table(f)->selectedFeatures().size(), selected.size());

    commandAction(*f.frame, command)->trigger();
    if (!message.isEmpty()) {
        QCOMPARE(inspection.count(), 6);
        QCOMPARE(statusText(f), message);
        return;
    }
    QCOMPARE(inspection.count(), 7);
    QCOMPARE(inspection.definition(6).inputs, selected);
    QCOMPARE(inspection.result(6).state, FeatureState::Measured);
    // The points' texts have four decimals.
    QVERIFY(std::abs(valueOf(inspection.result(6), Quantity(quantity)) - value) < 1e-4);
    // The new feature is the one selected now.
    QCOMPARE(table(f)->selectedFeatures(), QList<qsizetype>{6});
}

// Align with a line and a circle: values in the part's coordinates, the
// datum named above the table; Clear datum gives the machine's back.
void TestMeasureWindow::alignmentShown() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    probePart(f);
    QCOMPARE(f.frame->features()->datumText(), QString("Machine coordinates"));
    ctrlClickFeatures(f, {"C1", "L2"});
    commandAction(*f.frame, "measureAlign")->trigger();
    QCOMPARE(f.frame->inspection().datum(), (std::optional<Datum>{{"L2", "C1"}}));
    QCOMPARE(f.frame->features()->datumText(), QString("Datum: L2 / C1"));
    QCOMPARE(cell(f, "C2", 0, FeatureTableModel::Value), QString("25.9808"));
    QCOMPARE(cell(f, "C2", 1, FeatureTableModel::Value), QString("-15.0000"));

    f.frame->settings().language = Language::German;
    f.frame->applyLanguage();
    QCOMPARE(f.frame->features()->datumText(), QString("Bezug: L2 / C1"));

    ctrlClickFeatures(f, {"C1", "C2"});
    commandAction(*f.frame, "measureAlign")->trigger();
    QCOMPARE(statusText(f),
             QString("Zum Ausrichten eine Gerade und einen Punkt oder Kreis wählen"));
    QCOMPARE(f.frame->inspection().datum(), (std::optional<Datum>{{"L2", "C1"}}));

    commandAction(*f.frame, "measureClearDatum")->trigger();
    QCOMPARE(f.frame->features()->datumText(), QString("Maschinenkoordinaten"));
    QCOMPARE(cell(f, "C2", 0, FeatureTableModel::Value), QString("30.0000"));
}

// The Fit method items follow the feature selected last: a line has two
// methods, a circle four; the check mark is on the one in use.
void TestMeasureWindow::fitMethodFollowsTheSelectedFeature() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    probePart(f);
    QAction* zone = commandAction(*f.frame, "fitMinimumZone");
    QAction* inscribed = commandAction(*f.frame, "fitMaximumInscribed");

    ctrlClickFeatures(f, {"L1"});
    updateMenus(*f.frame);
    QVERIFY(zone->isEnabled());
    QVERIFY(!zone->isChecked());
    QVERIFY(!inscribed->isEnabled());
    zone->trigger();
    QCOMPARE(f.frame->inspection().definition(3).method, FitMethod::MinimumZone);
    updateMenus(*f.frame);
    QVERIFY(zone->isChecked());
    QCOMPARE(cell(f, "L1", 0, FeatureTableModel::Method), QString("minimum zone"));

    ctrlClickFeatures(f, {"C2"});
    updateMenus(*f.frame);
    QVERIFY(inscribed->isEnabled());
    inscribed->trigger();
    QCOMPARE(f.frame->inspection().definition(1).method, FitMethod::MaximumInscribed);

    ctrlClickFeatures(f, {});
    updateMenus(*f.frame);
    QVERIFY(!zone->isEnabled());
}

void TestMeasureWindow::deleteFeatureTakesWhatIsMadeOfIt() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    probePart(f);
    ctrlClickFeatures(f, {"C1", "C2"});
    commandAction(*f.frame, "measureDistance")->trigger();
    ctrlClickFeatures(f, {"C2"});
    commandAction(*f.frame, "measureDeleteFeature")->trigger();
    Inspection& inspection = f.frame->inspection();
    QCOMPARE(inspection.count(), 5);
    QCOMPARE(inspection.indexOf("C2"), -1);
    QCOMPARE(inspection.indexOf("D1"), -1);
    QCOMPARE(model(f)->rowCount(), 4 + 4 + 2 + 2 + 2);
    QCOMPARE(inspection.featuresOfPoint(4), QString());
}

void TestMeasureWindow::toleranceVerdictAtLimits_data() {
    QTest::addColumn<double>("radius");
    QTest::addColumn<QString>("deviation");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("nominal") << 5.0 << "+0.0000"
                             << "in";
    QTest::newRow("on the upper limit") << 5.01 << "+0.0200"
                                        << "in";
    QTest::newRow("above the upper limit") << 5.0101 << "+0.0202"
                                           << "OUT";
    QTest::newRow("on the lower limit") << 4.995 << "-0.0100"
                                        << "in";
    QTest::newRow("below the lower limit") << 4.9949 << "-0.0102"
                                           << "OUT";
}

// 10 +0.02/-0.01 typed into the table, the limits belong to the tolerance.
void TestMeasureWindow::toleranceVerdictAtLimits() {
    QFETCH(double, radius);
    QFETCH(QString, deviation);
    QFETCH(QString, verdict);
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    probe(f, Qt::Key_F7, circlePoints(0, 0, radius));
    pressKey(f.frame.get(), Qt::Key_F4);
    QCOMPARE(QApplication::focusWidget(), table(f));
    const int diameterRow = model(f)->firstRowOf(0) + 2;
    const std::pair<int, const char*> entries[] = {{FeatureTableModel::Nominal, "10"},
                                                   {FeatureTableModel::Upper, "0,02"},
                                                   {FeatureTableModel::Lower, "-0.01"}};
    for (const auto& [column, text] : entries) {
        table(f)->setCurrentIndex(model(f)->index(diameterRow, column));
        typeKeys(text);
        pressKey(f.frame.get(), Qt::Key_Return);
        // The editor commits once the key is handled.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), table(f), 5000);
    }
    QCOMPARE(f.frame->inspection().definition(0).tolerances.at(Quantity::Diameter).upper, 0.02);
    QCOMPARE(cell(f, "C1", 2, FeatureTableModel::Nominal), QString("10.0000"));
    QCOMPARE(cell(f, "C1", 2, FeatureTableModel::Upper), QString("+0.0200"));
    QCOMPARE(cell(f, "C1", 2, FeatureTableModel::Lower), QString("-0.0100"));
    QCOMPARE(cell(f, "C1", 2, FeatureTableModel::Deviation), deviation);
    QCOMPARE(cell(f, "C1", 2, FeatureTableModel::Verdict), verdict);
    const QColor colour = model(f)
                              ->index(diameterRow, FeatureTableModel::Verdict)
                              .data(Qt::BackgroundRole)
                              .value<QBrush>()
                              .color();
    QCOMPARE(colour.red() > colour.green(), verdict == "OUT");
    QCOMPARE(f.frame->inspection().result(0).within(), verdict == "in");
    QCOMPARE(f.frame->document().points().size(), 4);
    QVERIFY(!AcquisitionTestAccess::state(f.frame->acquisition()).zeroAllRequest);

    // An empty nominal removes the tolerance.
    table(f)->setCurrentIndex(model(f)->index(diameterRow, FeatureTableModel::Nominal));
    pressKey(f.frame.get(), Qt::Key_F2);
    pressKey(f.frame.get(), Qt::Key_Backspace);
    pressKey(f.frame.get(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(f.frame->inspection().definition(0).tolerances.empty(), 5000);
    QCOMPARE(cell(f, "C1", 2, FeatureTableModel::Verdict), QString());
}

// Enter in a tolerance's editor commits the value and takes no point. While
// the table has the focus no plain key reaches the window's commands: Enter
// opens an editable cell, digits and axis letters on a cell that cannot be
// edited zero nothing. Escape gives the keys back to the list.
void TestMeasureWindow::enterWhileEditingCommitsAndTakesNoPoint() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    probe(f, Qt::Key_F7, circlePoints(0, 0, 5));
    pressKey(f.frame.get(), Qt::Key_F4);
    table(f)->setCurrentIndex(model(f)->index(2, FeatureTableModel::Nominal));
    pressKey(f.frame.get(), Qt::Key_1);
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    pressKey(f.frame.get(), Qt::Key_0);
    pressKey(f.frame.get(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), table(f), 5000);
    QCOMPARE(f.frame->inspection().definition(0).tolerances.at(Quantity::Diameter).nominal, 10.0);
    QCOMPARE(f.frame->document().points().size(), 4);
    QVERIFY(!AcquisitionTestAccess::state(f.frame->acquisition()).zeroAllRequest);

    setReadout(*f.frame, 7, 8);
    table(f)->setCurrentIndex(model(f)->index(2, FeatureTableModel::Verdict));
    for (int key : {Qt::Key_0, Qt::Key_X, Qt::Key_Y, Qt::Key_Return, Qt::Key_Enter})
        pressKey(f.frame.get(), key);
    QCOMPARE(f.frame->document().points().size(), 4);
    const auto& state = AcquisitionTestAccess::state(f.frame->acquisition());
    QVERIFY(!state.zeroAllRequest);
    for (bool zero : state.zeroRequest)
        QVERIFY(!zero);

    // Enter on an editable cell opens its editor.
    table(f)->setCurrentIndex(model(f)->index(2, FeatureTableModel::Upper));
    pressKey(f.frame.get(), Qt::Key_Return);
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    // Escape in an editor drops the edit and stays in the table.
    pressKey(f.frame.get(), Qt::Key_5);
    pressKey(f.frame.get(), Qt::Key_Escape);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), table(f), 5000);
    QCOMPARE(f.frame->inspection().definition(0).tolerances.at(Quantity::Diameter).upper, 0.0);

    pressKey(f.frame.get(), Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), f.frame->view());
    pressKey(f.frame.get(), Qt::Key_Return);
    QCOMPARE(f.frame->document().points().size(), 5);

    // Starting to probe from the table gives the keys back to the list.
    pressKey(f.frame.get(), Qt::Key_F4);
    QCOMPARE(QApplication::focusWidget(), table(f));
    pressKey(f.frame.get(), Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), f.frame->view());
    pressKey(f.frame.get(), Qt::Key_Return);
    QCOMPARE(f.frame->document().points().size(), 6);
}

void TestMeasureWindow::escapeReturnsToTheList() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    probe(f, Qt::Key_F5, {{1, 1}});
    pressKey(f.frame.get(), Qt::Key_F4);
    QCOMPARE(QApplication::focusWidget(), table(f));
    // The arrow keys move in the table, not the list.
    pressKey(f.frame.get(), Qt::Key_Down);
    QCOMPARE(table(f)->currentIndex().row(), 1);
    pressKey(f.frame.get(), Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), f.frame->view());
}

// A row chosen in the table is the plot's feature; a feature clicked in the
// plot is chosen in the table.
void TestMeasureWindow::tableAndPlotSelectTogether() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    probePart(f);
    commandAction(*f.frame, "viewPlot")->trigger();
    ctrlClickFeatures(f, {"C2"});
    QCOMPARE(f.frame->plot()->selectedFeature(), std::optional<qsizetype>(1));
    emit f.frame->plot()->featureClicked(3);
    QCOMPARE(table(f)->selectedFeatures(), QList<qsizetype>{3});
    QCOMPARE(f.frame->plot()->selectedFeature(), std::optional<qsizetype>(3));
    ctrlClickFeatures(f, {});
    QVERIFY(!f.frame->plot()->selectedFeature());
}

// F4 puts the keyboard on the first editable cell of the feature selected
// last, where a number typed goes; with none selected, on the first feature's.
void TestMeasureWindow::f4EntersAtTheSelectedFeature() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    probePart(f);
    ctrlClickFeatures(f, {"C2"});
    f.frame->view()->setFocus();
    pressKey(f.frame.get(), Qt::Key_F4);
    QCOMPARE(QApplication::focusWidget(), table(f));
    QCOMPARE(table(f)->currentIndex(),
             model(f)->index(model(f)->firstRowOf(1), FeatureTableModel::Nominal));
    typeKeys("30");
    pressKey(f.frame.get(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), table(f), 5000);
    QCOMPARE(f.frame->inspection().definition(1).tolerances.at(Quantity::X).nominal, 30.0);
    pressKey(f.frame.get(), Qt::Key_Right);
    QCOMPARE(table(f)->currentIndex().column(), int(FeatureTableModel::Upper));

    table(f)->clearSelection();
    pressKey(f.frame.get(), Qt::Key_Escape);
    pressKey(f.frame.get(), Qt::Key_F4);
    QCOMPARE(table(f)->currentIndex(), model(f)->index(0, FeatureTableModel::Nominal));
    QCOMPARE(table(f)->selectedFeatures(), QList<qsizetype>{0});
}

// A limit typed before its nominal waits for it: no nominal is made up
// from the value shown, and the verdict says what is missing.
void TestMeasureWindow::limitTypedBeforeItsNominal() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    probe(f, Qt::Key_F7, circlePoints(0, 0, 5));
    pressKey(f.frame.get(), Qt::Key_F4);
    const int diameterRow = model(f)->firstRowOf(0) + 2;
    const auto typeInto = [&f, diameterRow](int column, const char* text) {
        table(f)->setCurrentIndex(model(f)->index(diameterRow, column));
        typeKeys(text);
        pressKey(f.frame.get(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), table(f), 5000);
    };
    typeInto(FeatureTableModel::Upper, "0.02");
    QVERIFY(f.frame->inspection().definition(0).tolerances.empty());
    QCOMPARE(cell(f, "C1", 2, FeatureTableModel::Upper), QString("+0.0200"));
    QCOMPARE(cell(f, "C1", 2, FeatureTableModel::Nominal), QString());
    QCOMPARE(cell(f, "C1", 2, FeatureTableModel::Deviation), QString());
    QCOMPARE(cell(f, "C1", 2, FeatureTableModel::Verdict), QString("no nominal"));

    typeInto(FeatureTableModel::Nominal, "10");
    QCOMPARE(f.frame->inspection().definition(0).tolerances.at(Quantity::Diameter),
             (Tolerance{10, 0.02, 0}));
    QCOMPARE(cell(f, "C1", 2, FeatureTableModel::Verdict), QString("in"));
}

// With a datum of L1 and C1, the next part's hole shows its size before the
// edge is probed; its position waits for the edge and names it.
void TestMeasureWindow::onlyTheDatumsValuesWait() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    probe(f, Qt::Key_F7, circlePoints(0, 0, 5, 8));
    probe(f, Qt::Key_F6, lineAlongX);
    ctrlClickFeatures(f, {"L1", "C1"});
    commandAction(*f.frame, "measureAlign")->trigger();
    f.prompts.answers = {UserPrompts::Answer::No};
    commandAction(*f.frame, "fileNew")->trigger();

    for (const PlanePoint& p : circlePoints(1, 1, 5.01, 8))
        take(f, p.x, p.y);
    QCOMPARE(cell(f, "C1", 0, FeatureTableModel::State), QString("waiting for L1"));
    QCOMPARE(cell(f, "C1", 0, FeatureTableModel::Value), QString());
    QCOMPARE(cell(f, "C1", 1, FeatureTableModel::Value), QString());
    // The points' texts have four decimals.
    QVERIFY(std::abs(cell(f, "C1", 2, FeatureTableModel::Value).toDouble() - 10.02) < 2e-4);
    QVERIFY(!cell(f, "C1", 3, FeatureTableModel::Value).isEmpty());

    for (const PlanePoint& p : lineAlongX)
        take(f, p.x + 1, p.y + 1);
    QCOMPARE(cell(f, "C1", 0, FeatureTableModel::State), QString());
    QVERIFY(std::abs(cell(f, "C1", 0, FeatureTableModel::Value).toDouble()) < 1e-4);
    QVERIFY(std::abs(cell(f, "C1", 1, FeatureTableModel::Value).toDouble()) < 1e-4);
}

// A bolt circle through a circle that has no result names that circle
// rather than repeating its reason.
void TestMeasureWindow::constructionNamesTheRefusedInput() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    probe(f, Qt::Key_F7, circlePoints(0, 0, 5));
    probe(f, Qt::Key_F7, {{0, 0}, {10, 10}, {20, 20}});
    probe(f, Qt::Key_F7, circlePoints(15, 20, 5));
    QCOMPARE(cell(f, "C2", 0, FeatureTableModel::State),
             QString("not computed: points on one line"));
    ctrlClickFeatures(f, {"C1", "C2", "C3"});
    commandAction(*f.frame, "measureBoltCircle")->trigger();
    QCOMPARE(cell(f, "B1", 0, FeatureTableModel::State), QString("not computed: C2 has no result"));
    QCOMPARE(model(f)
                 ->index(model(f)->firstRowOf(3), FeatureTableModel::State)
                 .data(Qt::ToolTipRole)
                 .toString(),
             QString("not computed: C2 has no result"));
}

QTEST_MAIN(TestMeasureWindow)
#include "tst_measurewindow.moc"
