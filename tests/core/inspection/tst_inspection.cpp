/*
 * Drives an Inspection over a PointList and checks the states, values, signals and refusals of its
 * features. Part holds the two together: it changes the list first and then tells the inspection.
 * Features get their points one by one while being probed, by index from the list, or from a plan
 * whose list fills later; constructions take other features by name. Names like L1 or C2 follow
 * the order of making, so the tests rely on that order. Most expected values come from the
 * geometry functions, called directly on the same rounded points.
 */
#include "core/geometry/constructions.h"
#include "core/inspection/inspection.h"
#include "planecheck.h"

#include <QSignalSpy>
#include <QTest>

#include <numeric>
#include <vector>

// These types are columns of data tables below, so QVariant has to know them.
Q_DECLARE_METATYPE(FeatureKind)
Q_DECLARE_METATYPE(FitMethod)
Q_DECLARE_METATYPE(Refusal)
Q_DECLARE_METATYPE(Tolerance)

// The features of a part kept up to date with its point list: probing, features
// from points, constructions, the part's coordinates, tolerances and plans.
class TestInspection : public QObject {
    Q_OBJECT
  private slots:
    void probing_data();
    void probing();
    void finishWithTooFewPointsStaysOpen_data();
    void finishWithTooFewPointsStaysOpen();
    void deletingTheLastPointWhileProbing();
    void startingAnotherFeature();
    void fromPoints();
    void fromPointsRefused();
    void pointWithoutANumberIsRefused_data();
    void pointWithoutANumberIsRefused();
    void lineWithoutAFieldIsLeftOut_data();
    void lineWithoutAFieldIsLeftOut();
    void decimalsOfTheTexts();
    void constructions_data();
    void constructions();
    void wrongInputs_data();
    void wrongInputs();
    void valuesInThePartsCoordinates();
    void datumWaitsWithItsFeatures();
    void toleranceVerdicts_data();
    void toleranceVerdicts();
    void methods_data();
    void methods();
    void removeWithDependants();
    void nextPartByThePlan();
    void aTakeChangesOnlyWhatItTouches();
    void planModified();
    void planeOfOtherAxes();
    void onlyTheDatumsValuesWait();
    void constructionNamesItsInput();
    void saveKeyPointsTogether();
    void strayPointWhileProbing();
    void strayPointInAPlanRun_data();
    void strayPointInAPlanRun();
    void nextPointAndWhereItLies();
    void probingResumed();
    void namesStayWithinTheirLimit_data();
    void namesStayWithinTheirLimit();
    void aPlanDoesNotGrowBeyondItsLimits();
};

namespace {

// The bound for values with nothing but rounding of doubles between them. Where the three decimals
// of the list matter, the tests pass a wider one such as 1e-3 or 2e-3.
constexpr double valueBound = 1e-9;

// Fixed at three decimals: further digits of a point are lost on its way into the list. Expected
// fits must use points that went through rounded or have no more than three decimals.
QByteArray pointLine(Vec2 p) {
    return QByteArray::number(p.x, 'f', 3) + ' ' + QByteArray::number(p.y, 'f', 3);
}

// A point list with the inspection following it, as the window wires them.
struct Part {
    // The inspection keeps working on the list behind this pointer. points is declared before
    // inspection, so it is built first and destroyed last.
    Part() { inspection.setPoints(&points); }
    // The line has to be in the list before the call, as the inspection is only told that
    // something was appended and not what.
    void take(Vec2 p) {
        points.append(pointLine(p));
        inspection.pointAppended();
    }
    // One notice for each point, as if they were probed singly; takeTogether gives one notice for
    // the lot.
    void takeAll(const std::vector<Vec2>& ps) {
        for (Vec2 p : ps)
            take(p);
    }
    // Points that come together, as the save key's do: one change for all.
    void takeTogether(const std::vector<Vec2>& ps) {
        for (Vec2 p : ps)
            points.append(pointLine(p));
        inspection.pointAppended();
    }
    // The point goes first and the notice follows, so the inspection finds the list already
    // shorter.
    void deleteLast() {
        points.removeLast();
        inspection.lastPointRemoved();
    }
    // Probes a feature at the points and finishes it.
    qsizetype probe(FeatureKind kind, const std::vector<Vec2>& ps) {
        // Returns the index of the feature, or -1 if the finish was refused. In that case the
        // feature stays open and goes on taking points.
        inspection.startProbing(kind);
        takeAll(ps);
        const Result<qsizetype> finished = inspection.finishProbing();
        return finished.ok() ? finished.value() : -1;
    }
    // The name has to be that of a feature already made, since the index found is used without a
    // check.
    const FeatureResult& result(const QString& name) const {
        return inspection.result(inspection.indexOf(name));
    }

    PointList points;
    Inspection inspection;
};

// Points rounded to the three decimals the list holds them with.
std::vector<Vec2> rounded(std::vector<Vec2> ps) {
    // Scaling by 1000 rounds to the third decimal: the point at 10 degrees on a circle of radius 4
    // about (20, 15) becomes (23.939, 15.695). Fitting these points gives the result the list's
    // text leads to.
    for (Vec2& p : ps)
        p = {std::round(p.x * 1000.0) / 1000.0, std::round(p.y * 1000.0) / 1000.0};
    return ps;
}

// Spreads the points evenly over a full turn without repeating the first: 4 points lie at 10, 100,
// 190 and 280 degrees. Rounding moves them slightly off the circle, so a fitted diameter is close
// to 2 * radius but not equal to it.
std::vector<Vec2> circlePoints(Vec2 centre, double radius, int count, double start = 10.0) {
    std::vector<Vec2> ps;
    for (int k = 0; k < count; ++k)
        ps.push_back(centre + polar(radius, start + 360.0 * k / count));
    return rounded(ps);
}

// Both ends are included, because k runs up to count - 1. count must be at least 2, or the
// division is by 0. The edge below gets X values of 2, 16.5, 31, 45.5 and 60.
std::vector<Vec2> linePoints(Vec2 from, Vec2 to, int count) {
    std::vector<Vec2> ps;
    for (int k = 0; k < count; ++k)
        ps.push_back(from + (double(k) / (count - 1)) * (to - from));
    return rounded(ps);
}

// NaN stands for a quantity that the feature does not show. It is near no number, so a check on a
// missing value fails instead of passing with 0.
double valueOf(const FeatureResult& result, Quantity quantity) {
    for (const QuantityValue& value : result.values)
        if (value.quantity == quantity)
            return value.value;
    return std::nan("");
}

bool nearValue(double a, double b, double bound = valueBound) {
    return std::abs(a - b) <= bound;
}

// The edge, two holes and what is built from them, in the machine's coordinates.
const Vec2 holeA{20.0, 15.0};
// 25 to the right of holeA at the same height, which makes the distance of the two holes 25 with
// no Y component.
const Vec2 holeB{45.0, 15.0};
// Runs along X at Y 1, so both holes lie 14 above it.
const std::vector<Vec2> edge = linePoints({2.0, 1.0}, {60.0, 1.0}, 5);
// Runs along Y at X 1, at a right angle to the edge.
const std::vector<Vec2> side = linePoints({1.0, 3.0}, {1.0, 30.0}, 4);

} // namespace

void TestInspection::probing_data() {
    QTest::addColumn<FeatureKind>("kind");
    QTest::addColumn<std::vector<Vec2>>("points");
    // The fewest points from which the kind has values: 2 for a line, 3 for a circle, 1 for a
    // point.
    QTest::addColumn<qsizetype>("needed");
    // 20 across and 10 up: the angle is 26.57 degrees and the length 22.36, which probing checks.
    // The points have no more than one decimal, so rounding changes nothing.
    QTest::addRow("line of five") << FeatureKind::Line << linePoints({1.0, 2.0}, {21.0, 12.0}, 5)
                                  << qsizetype(2);
    QTest::addRow("circle of eight")
        << FeatureKind::Circle << circlePoints(holeA, 4.0, 8) << qsizetype(3);
    QTest::addRow("point of one") << FeatureKind::Point << std::vector<Vec2>{{3.5, -2.25}}
                                  << qsizetype(1);
}

void TestInspection::probing() {
    QFETCH(FeatureKind, kind);
    QFETCH(std::vector<Vec2>, points);
    QFETCH(qsizetype, needed);

    Part part;
    part.take({100.0, 100.0}); // a point before the feature is not in it
    const qsizetype index = part.inspection.startProbing(kind);
    QCOMPARE(part.inspection.openFeature(), index);
    // Made after startProbing, so that only signals caused by the takes are counted.
    QSignalSpy changed(&part.inspection, &Inspection::featureChanged);
    for (std::size_t k = 0; k < points.size(); ++k) {
        part.take(points[k]);
        QCOMPARE(changed.count(), int(k) + 1);
        const FeatureResult& result = part.inspection.result(index);
        QCOMPARE(result.state, FeatureState::Open);
        QCOMPARE(result.pointsUsed, qsizetype(k) + 1);
        // Values appear with the take that reaches the needed number, while the feature is still
        // open. A circle is empty after its first and second point and has values from the third
        // on.
        QCOMPARE(result.values.empty(), qsizetype(k) + 1 < needed);
    }
    QCOMPARE(part.inspection.finishProbing().value(), index);
    QVERIFY(!part.inspection.openFeature());

    const FeatureResult& result = part.inspection.result(index);
    QCOMPARE(result.state, FeatureState::Measured);
    // Point 0 was taken before the feature started, so the first of its own has index 1.
    QCOMPARE(part.inspection.definition(index).points.front(), qsizetype(1));
    QCOMPARE(result.residuals.size(), points.size());
    // A loose point gives an empty string, a point in use the name of its feature.
    QCOMPARE(part.inspection.featuresOfPoint(0), QString());
    QCOMPARE(part.inspection.featuresOfPoint(1), part.inspection.definition(index).name);
    if (kind == FeatureKind::Line) {
        const LineFit line = fitLine(points, FitMethod::LeastSquares).value();
        QVERIFY(nearValue(valueOf(result, Quantity::Angle), lineAngleDegrees(line.direction)));
        QVERIFY(nearValue(valueOf(result, Quantity::Angle), std::atan2(10.0, 20.0) / degree));
        QCOMPARE(valueOf(result, Quantity::Straightness), line.form);
        // lineFrom and lineTo are positions along the line, so their difference is the probed
        // length, sqrt(20 * 20 + 10 * 10).
        QVERIFY(nearValue(result.lineTo - result.lineFrom, std::hypot(20.0, 10.0), 1e-3));
        QCOMPARE(part.inspection.definition(index).name, QString("L1"));
    } else if (kind == FeatureKind::Circle) {
        const CircleFit circle = fitCircle(points, FitMethod::LeastSquares).value();
        // The list gives back the same doubles as the rounded points, so the values can be held
        // against the fit directly. Only the check against the ideal 8.0 needs room for the
        // rounding.
        QCOMPARE(valueOf(result, Quantity::X), circle.center.x);
        QCOMPARE(valueOf(result, Quantity::Y), circle.center.y);
        QCOMPARE(valueOf(result, Quantity::Diameter), 2.0 * circle.radius);
        QCOMPARE(valueOf(result, Quantity::Roundness), circle.form);
        QVERIFY(nearValue(valueOf(result, Quantity::Diameter), 8.0, 2e-3));
        QCOMPARE(part.inspection.definition(index).name, QString("C1"));
    } else {
        QCOMPARE(valueOf(result, Quantity::X), 3.5);
        QCOMPARE(valueOf(result, Quantity::Y), -2.25);
    }
}

void TestInspection::finishWithTooFewPointsStaysOpen_data() {
    // Each row is one point short of what its kind needs.
    QTest::addColumn<FeatureKind>("kind");
    QTest::addColumn<int>("points");
    QTest::addRow("point without a point") << FeatureKind::Point << 0;
    QTest::addRow("line of one point") << FeatureKind::Line << 1;
    QTest::addRow("circle of two points") << FeatureKind::Circle << 2;
}

void TestInspection::finishWithTooFewPointsStaysOpen() {
    QFETCH(FeatureKind, kind);
    QFETCH(int, points);

    Part part;
    const qsizetype index = part.inspection.startProbing(kind);
    const std::vector<Vec2> hole = circlePoints(holeA, 3.0, 3);
    // Takes the first points of the three; with 0 the range is empty and nothing is taken.
    part.takeAll({hole.begin(), hole.begin() + points});
    const Result<qsizetype> finished = part.inspection.finishProbing();
    QVERIFY(!finished.ok());
    QCOMPARE(finished.refusal(), Refusal::TooFewPoints);
    // The refused finish changes nothing: the same feature is still open, and the points it has
    // are kept.
    QCOMPARE(part.inspection.openFeature(), index);
    QCOMPARE(part.inspection.result(index).state, FeatureState::Open);

    // The next point still joins it.
    part.take({0.0, 40.0});
    QCOMPARE(part.inspection.definition(index).points.size(), std::size_t(points) + 1);
}

void TestInspection::deletingTheLastPointWhileProbing() {
    Part part;
    const std::vector<Vec2> hole = circlePoints(holeA, 4.0, 4);
    const qsizetype index = part.inspection.startProbing(FeatureKind::Circle);
    part.takeAll(hole);
    QSignalSpy planChanged(&part.inspection, &Inspection::planChanged);

    part.deleteLast();
    // The index of the deleted point leaves the open feature together with the point.
    QCOMPARE(part.inspection.definition(index).points, (std::vector<qsizetype>{0, 1, 2}));
    // The points of an open feature belong to the plan, so the deletion changes it. In
    // nextPartByThePlan a feature of a finished plan keeps its indexes when a point is deleted.
    QCOMPARE(planChanged.count(), 1);
    const CircleFit three =
        fitCircle({hole.begin(), hole.begin() + 3}, FitMethod::LeastSquares).value();
    // The values are fitted again from the three points left, not kept from the four.
    QCOMPARE(valueOf(part.inspection.result(index), Quantity::Diameter), 2.0 * three.radius);
    QCOMPARE(part.inspection.featuresOfPoint(3), QString());

    // Two points are too few for a circle. Its values go, but the feature stays open and is not
    // refused, since more points may come.
    part.deleteLast();
    QCOMPARE(part.inspection.result(index).state, FeatureState::Open);
    QVERIFY(part.inspection.result(index).values.empty());
    QCOMPARE(part.inspection.result(index).pointsUsed, qsizetype(2));

    // Taken again, the circle is whole once more.
    part.takeAll({hole[2], hole[3]});
    QCOMPARE(valueOf(part.inspection.result(index), Quantity::Diameter),
             2.0 * fitCircle(hole, FitMethod::LeastSquares).value().radius);
}

void TestInspection::startingAnotherFeature() {
    Part part;
    // One without points is dropped; one with points is finished as it is.
    part.inspection.startProbing(FeatureKind::Line);
    part.inspection.startProbing(FeatureKind::Circle);
    // The line had no points, so starting the circle removed it, and the circle has index 0.
    QCOMPARE(part.inspection.count(), qsizetype(1));
    QCOMPARE(part.inspection.definition(0).name, QString("C1"));
    part.take(holeA);
    part.inspection.startProbing(FeatureKind::Point);
    QCOMPARE(part.inspection.count(), qsizetype(2));
    // Unlike finishProbing, which refuses and keeps the feature open, starting another feature
    // closes the circle with its single point. It is kept and shown as refused.
    QCOMPARE(part.inspection.result(0).state, FeatureState::Refused);
    QCOMPARE(part.inspection.result(0).refusal, Refusal::TooFewPoints);
    QCOMPARE(part.inspection.openFeature(), qsizetype(1));
}

void TestInspection::fromPoints() {
    Part part;
    part.takeAll(circlePoints(holeA, 5.0, 6));
    // The indexes are deliberately out of order: the fitted points are expected in the order given
    // here, not in that of the list.
    const Result<qsizetype> circle = part.inspection.addFromPoints(FeatureKind::Circle, {5, 1, 3});
    QVERIFY(circle.ok());
    // A copy, so it stays as it is when the line is added below.
    const std::vector<Vec2> chosen{part.result("C1").fitted};
    const std::vector<Vec2> ps = circlePoints(holeA, 5.0, 6);
    QCOMPARE(chosen, (std::vector<Vec2>{ps[5], ps[1], ps[3]}));
    QCOMPARE(valueOf(part.result("C1"), Quantity::Diameter),
             2.0 * fitCircle(chosen, FitMethod::LeastSquares).value().radius);
    QCOMPARE(part.result("C1").state, FeatureState::Measured);
    QVERIFY(!part.inspection.openFeature());

    QVERIFY(part.inspection.addFromPoints(FeatureKind::Line, {1, 3}).ok());
    // The names stand in the order of the features, joined by a comma and a blank.
    QCOMPARE(part.inspection.featuresOfPoint(3), QString("C1, L1"));
    QCOMPARE(part.inspection.featuresOfPoint(2), QString());
}

void TestInspection::fromPointsRefused() {
    Part part;
    part.takeAll(edge);
    // Gives no value if the feature was added and the reason if it was not, so both outcomes can
    // be checked in one line.
    const auto refusal = [&](FeatureKind kind, std::vector<qsizetype> points) {
        const Result<qsizetype> added = part.inspection.addFromPoints(kind, points);
        return added.ok() ? std::optional<Refusal>() : added.refusal();
    };
    QCOMPARE(refusal(FeatureKind::Circle, {0, 1}), Refusal::TooFewPoints);
    // The list has five points with indexes 0 to 4, so 5 is just past the end.
    QCOMPARE(refusal(FeatureKind::Line, {0, 5}), Refusal::WrongInputs);
    QCOMPARE(refusal(FeatureKind::Line, {-1, 2}), Refusal::WrongInputs);
    // The same point twice does not make two points.
    QCOMPARE(refusal(FeatureKind::Line, {2, 2}), Refusal::WrongInputs);
    // A distance is made from features, not from points.
    QCOMPARE(refusal(FeatureKind::Distance, {0, 1}), Refusal::WrongInputs);
    // A call that was refused left no feature behind.
    QCOMPARE(part.inspection.count(), qsizetype(0));
    // Collinear points make no circle: the feature is there and says why.
    QVERIFY(!refusal(FeatureKind::Circle, {0, 1, 2}));
    // The name is C1 although a circle was refused above: that call used up no name.
    QCOMPARE(part.result("C1").state, FeatureState::Refused);
    QCOMPARE(part.result("C1").refusal, Refusal::PointsOnOneLine);
}

// A field of the plane that holds no number refuses the feature: it is
// never fitted as a point at 0, nor left out unseen.
void TestInspection::pointWithoutANumberIsRefused_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("a word") << QByteArray("3.000 ERR");
    // 1 with 310 zeros is 1e310, more than a double can hold.
    QTest::newRow("beyond the doubles") << "3.000 1" + QByteArray(310, '0');
}

void TestInspection::pointWithoutANumberIsRefused() {
    QFETCH(QByteArray, line);
    Part part;
    part.points.append("1.000 2.000");
    part.points.append(line);
    part.points.append("5.000 1.000");
    // The lines went into the list without a notice, so one call announces the whole list as new.
    part.inspection.listReplaced();
    QVERIFY(part.inspection.addFromPoints(FeatureKind::Line, {0, 1, 2}).ok());
    QCOMPARE(part.result("L1").state, FeatureState::Refused);
    QCOMPARE(part.result("L1").refusal, Refusal::NoSolution);
    QVERIFY(part.result("L1").values.empty());
    // The bad line counts as a point used, which separates it from a line without a field, which
    // is counted in leftOut.
    QCOMPARE(part.result("L1").pointsUsed, qsizetype(3));
}

// A line without a field of the plane (a blank line of a file, a line of
// fewer fields) is no point of the feature: it is left out and counted.
void TestInspection::lineWithoutAFieldIsLeftOut_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("a blank line") << QByteArray();
    QTest::newRow("blanks only") << QByteArray(" \t ");
    QTest::newRow("no Y") << QByteArray("3.000");
}

void TestInspection::lineWithoutAFieldIsLeftOut() {
    QFETCH(QByteArray, line);
    Part part;
    // The empty text marks the place of the row's line, so that line has index 2 and real points
    // stand on both sides of it.
    for (const char* point : {"10.000 0.000", "0.000 10.000", "", "-10.000 0.000", "0.000 -10.000"})
        part.points.append(point[0] ? QByteArray(point) : line);
    part.inspection.listReplaced();
    QVERIFY(part.inspection.addFromPoints(FeatureKind::Circle, {0, 1, 2, 3, 4}).ok());
    const FeatureResult& circle = part.result("C1");
    QCOMPARE(circle.state, FeatureState::Measured);
    // Five indexes are split into four points used and one left out. The four lie 10 from the
    // origin, hence the diameter of 20.
    QCOMPARE(circle.pointsUsed, qsizetype(4));
    QCOMPARE(circle.leftOut, qsizetype(1));
    QVERIFY(nearValue(valueOf(circle, Quantity::Diameter), 20.0));
    QVERIFY(nearValue(valueOf(circle, Quantity::Roundness), 0.0));
    // Left out, it does not count towards the points the kind needs.
    QVERIFY(part.inspection.addFromPoints(FeatureKind::Circle, {0, 1, 2}).ok());
    // Adding succeeded because three indexes were given; only the fit finds that two of them are
    // points. With two indexes the call itself would be refused, as in fromPointsRefused.
    QCOMPARE(part.result("C2").refusal, Refusal::TooFewPoints);
    QCOMPARE(part.result("C2").leftOut, qsizetype(1));
}

void TestInspection::decimalsOfTheTexts() {
    Part part;
    for (const char* line : {"1,5 2,25", "4,125 2,5", "7 3"})
        part.points.append(line);
    part.points.append("10.5 1.1234");
    part.inspection.listReplaced();
    part.inspection.addFromPoints(FeatureKind::Line, {0, 1, 2});
    part.inspection.addFromPoints(FeatureKind::Point, {2});
    part.inspection.addFromPoints(FeatureKind::Point, {3});
    // The most decimals among the points of the feature: 4,125 has three, while "7 3" has none.
    QCOMPARE(part.result("L1").decimals, 3);
    QCOMPARE(part.result("L1").decimalMark, ',');
    QCOMPARE(valueOf(part.result("P1"), Quantity::X), 7.0);
    QCOMPARE(part.result("P1").decimals, 0);
    // The two fields of a line may differ: 10.5 has one decimal and 1.1234 has four, and the
    // larger number counts.
    QCOMPARE(part.result("P2").decimals, 4);
    QCOMPARE(part.result("P2").decimalMark, '.');
    // A construction takes the most decimals of its inputs, and its first input's mark.
    part.inspection.addConstruction(FeatureKind::Distance, {"L1", "P2"});
    // L1 brings 3 decimals and P2 brings 4, so the distance has 4. The mark is the comma of L1,
    // although P2 uses a point.
    QCOMPARE(part.result("D1").decimals, 4);
    QCOMPARE(part.result("D1").decimalMark, ',');
}

void TestInspection::constructions_data() {
    QTest::addColumn<FeatureKind>("kind");
    QTest::addColumn<QStringList>("inputs");
    // The names in the rows refer to the features that constructions probes first: circles C1 to
    // C3, lines L1 to L3 and the point P1.
    const auto row = [](const char* name, FeatureKind kind, QStringList inputs) {
        QTest::addRow("%s", name) << kind << inputs;
    };
    row("distance of two holes", FeatureKind::Distance, {"C1", "C2"});
    row("distance of a hole and a point", FeatureKind::Distance, {"C1", "P1"});
    row("distance of a hole to the edge", FeatureKind::Distance, {"C1", "L1"});
    row("distance of the edge to a hole", FeatureKind::Distance, {"L1", "C2"});
    row("distance of two parallel edges", FeatureKind::Distance, {"L1", "L3"});
    row("distances of edges not parallel", FeatureKind::Distance, {"L1", "L2"});
    row("angle of two edges", FeatureKind::Angle, {"L2", "L1"});
    row("intersection of two edges", FeatureKind::Intersection, {"L1", "L2"});
    row("intersection of nearly parallel edges", FeatureKind::Intersection, {"L1", "L3"});
    row("midpoint of two holes", FeatureKind::Midpoint, {"C1", "C2"});
    row("bolt circle of three holes", FeatureKind::BoltCircle, {"C1", "C2", "C3"});
}

void TestInspection::constructions() {
    QFETCH(FeatureKind, kind);
    QFETCH(QStringList, inputs);

    Part part;
    part.probe(FeatureKind::Circle, circlePoints(holeA, 4.0, 6));
    part.probe(FeatureKind::Circle, circlePoints(holeB, 3.0, 5));
    part.probe(FeatureKind::Circle, circlePoints({30.0, 40.0}, 2.0, 4));
    part.probe(FeatureKind::Line, edge);
    part.probe(FeatureKind::Line, side);
    // L3 climbs 0.5 over 60, about half a degree. That is parallel enough for a distance to L1,
    // while the two still have an intersection. L1 and L2 are at a right angle and get no
    // distance.
    part.probe(FeatureKind::Line, linePoints({0.0, 50.0}, {60.0, 50.5}, 3));
    part.probe(FeatureKind::Point, {{55.0, 33.0}});
    // These helpers take the geometry out of its optional without a check, so they are only for
    // features that were measured as that kind.
    const auto circle = [&](const char* name) { return *part.result(name).circle; };
    const auto line = [&](const QString& name) { return *part.result(name).line; };
    // A circle counts as a point through its centre, which is how a distance can join a hole and a
    // point.
    const auto position = [&](const char* name) {
        const FeatureResult& r = part.result(name);
        return r.circle ? r.circle->center : *r.point;
    };

    const Result<qsizetype> added = part.inspection.addConstruction(kind, inputs);
    QVERIFY(added.ok());
    const FeatureResult& result = part.inspection.result(added.value());
    std::optional<Refusal> refusal;
    std::vector<double> expected;
    // The order has to be that of the values in the result, DX, DY and length, since the
    // comparison at the end goes by position.
    const auto expectDistance = [&](Distance d) {
        expected = {d.components.x, d.components.y, d.distance};
    };
    const QString tag = QTest::currentDataTag();
    if (tag == "distance of two holes") {
        expectDistance(distanceBetween(circle("C1"), circle("C2")));
        QVERIFY(nearValue(expected[2], 25.0, 1e-3));
    } else if (tag == "distance of a hole and a point") {
        expectDistance(distanceBetween(position("C1"), position("P1")));
    } else if (tag == "distance of a hole to the edge") {
        expectDistance(distanceToLine(position("C1"), line("L1")));
        // The component runs from the hole to the edge: from Y 15 down to Y 1 is -14.
        QVERIFY(nearValue(expected[1], -14.0, 1e-3));
    } else if (tag == "distance of the edge to a hole") {
        // distanceToLine gives the way from the point to the line. With the line as the first
        // input the way is the other one, so the components change sign: -14 becomes 14, and the
        // length stays.
        Distance d = distanceToLine(position("C2"), line("L1"));
        d.components = -1.0 * d.components; // from the edge towards the hole
        expectDistance(d);
        QVERIFY(nearValue(expected[1], 14.0, 1e-3));
    } else if (tag == "distance of two parallel edges") {
        expectDistance(distanceBetweenLines(line("L1"), line("L3")).value());
    } else if (tag == "distances of edges not parallel") {
        refusal = Refusal::NotParallel;
    } else if (tag == "angle of two edges") {
        expected = {angleBetween(line("L2"), line("L1"))};
        QVERIFY(nearValue(expected[0], 90.0, 1e-3));
    } else if (tag == "intersection of two edges") {
        const Vec2 p = intersection(line("L1"), line("L2")).value();
        expected = {p.x, p.y};
    } else if (tag == "intersection of nearly parallel edges") {
        const Vec2 p = intersection(line("L1"), line("L3")).value();
        expected = {p.x, p.y};
    } else if (tag == "midpoint of two holes") {
        const Vec2 p = midpoint(position("C1"), position("C2"));
        expected = {p.x, p.y};
    } else {
        // The circle is fitted through the three centres, and the values are centre, diameter and
        // form.
        const CircleFit c =
            boltCircle(std::vector<CircleFit>{circle("C1"), circle("C2"), circle("C3")}).value();
        expected = {c.center.x, c.center.y, 2.0 * c.radius, c.form};
    }
    // A construction that cannot be computed is still added, which the check on added shows. The
    // reason is in its result and not in the answer to the call.
    if (refusal) {
        QCOMPARE(result.state, FeatureState::Refused);
        QCOMPARE(result.refusal, refusal);
        return;
    }
    QCOMPARE(result.state, FeatureState::Measured);
    QCOMPARE(result.values.size(), expected.size());
    // The sizes were compared before, so an index valid for expected is valid for the values.
    for (std::size_t i = 0; i < expected.size(); ++i)
        QVERIFY2(nearValue(result.values[i].value, expected[i], 1e-12),
                 QByteArray::number(result.values[i].value, 'g', 17) + " vs " +
                     QByteArray::number(expected[i], 'g', 17));
}

void TestInspection::wrongInputs_data() {
    QTest::addColumn<FeatureKind>("kind");
    QTest::addColumn<QStringList>("inputs");
    QTest::addRow("distance of one") << FeatureKind::Distance << QStringList{"C1"};
    QTest::addRow("distance of three") << FeatureKind::Distance << QStringList{"C1", "C2", "L1"};
    QTest::addRow("distance to itself") << FeatureKind::Distance << QStringList{"C1", "C1"};
    QTest::addRow("distance to an angle") << FeatureKind::Distance << QStringList{"C1", "A1"};
    QTest::addRow("angle of a line and a hole") << FeatureKind::Angle << QStringList{"L1", "C1"};
    QTest::addRow("intersection of two holes")
        << FeatureKind::Intersection << QStringList{"C1", "C2"};
    QTest::addRow("midpoint of a line and a hole")
        << FeatureKind::Midpoint << QStringList{"L1", "C1"};
    QTest::addRow("bolt circle of two holes") << FeatureKind::BoltCircle << QStringList{"C1", "C2"};
    QTest::addRow("bolt circle with a point")
        << FeatureKind::BoltCircle << QStringList{"C1", "C2", "P1"};
    // The circles made below are C1 and C2, so C9 does not exist.
    QTest::addRow("a name that is not there") << FeatureKind::Distance << QStringList{"C1", "C9"};
    // The names exist, but a line is made from points and not from features.
    QTest::addRow("a line made as a construction") << FeatureKind::Line << QStringList{"C1", "C2"};
}

void TestInspection::wrongInputs() {
    QFETCH(FeatureKind, kind);
    QFETCH(QStringList, inputs);

    Part part;
    part.probe(FeatureKind::Circle, circlePoints(holeA, 4.0, 4));
    part.probe(FeatureKind::Circle, circlePoints(holeB, 4.0, 4));
    part.probe(FeatureKind::Line, edge);
    part.probe(FeatureKind::Line, side);
    part.probe(FeatureKind::Point, {{3.0, 3.0}});
    // Makes A1 real, so that the distance to an angle is refused for its kind and not for an
    // unknown name.
    part.inspection.addConstruction(FeatureKind::Angle, {"L1", "L2"});
    const qsizetype before = part.inspection.count();

    const Result<qsizetype> added = part.inspection.addConstruction(kind, inputs);
    QVERIFY(!added.ok());
    QCOMPARE(added.refusal(), Refusal::WrongInputs);
    // A refused construction must leave no feature behind, not even a refused one.
    QCOMPARE(part.inspection.count(), before);
}

void TestInspection::valuesInThePartsCoordinates() {
    // The part lies turned by 30 degrees with its corner at (100, 50).
    const double turn = 30.0;
    const Vec2 corner{100.0, 50.0};
    // The part's X axis points to 30 degrees and its Y axis to 120. The origin lands on the
    // corner, and (20, 15) on about (109.821, 72.990).
    const auto machine = [&](Vec2 p) {
        return corner + polar(p.x, turn) + polar(p.y, turn + 90.0);
    };
    const auto machineAll = [&](std::vector<Vec2> ps) {
        for (Vec2& p : ps)
            p = machine(p);
        return ps;
    };
    Part part;
    // L1 is the part's X axis, P1 its corner, C1 the hole at (20, 15) and L2 a line along the
    // part's Y. The distance D1 goes from the corner to the hole.
    part.probe(FeatureKind::Line, machineAll(linePoints({5.0, 0.0}, {50.0, 0.0}, 5)));
    part.probe(FeatureKind::Point, {machine({0.0, 0.0})});
    part.probe(FeatureKind::Circle, machineAll(circlePoints({20.0, 15.0}, 4.0, 8)));
    part.probe(FeatureKind::Line, machineAll(linePoints({60.0, 2.0}, {60.0, 30.0}, 4)));
    part.inspection.addConstruction(FeatureKind::Distance, {"P1", "C1"});
    // Copied before the alignment, so that it can be compared with the centre afterwards.
    const Vec2 machineCentre = part.result("C1").circle->center;

    // The first name has to be a line for the direction and the second a feature with a position
    // for the origin. The first call has no line, the second no origin.
    QCOMPARE(part.inspection.align({"C1", "P1"}).refusal(), Refusal::WrongInputs);
    QCOMPARE(part.inspection.align({"L1", "L2"}).refusal(), Refusal::WrongInputs);
    QSignalSpy reset(&part.inspection, &Inspection::featuresReset);
    QVERIFY(part.inspection.align({"L1", "P1"}).ok());
    // The values of many features change at once, so one reset is expected instead of a signal for
    // each of them.
    QCOMPARE(reset.count(), 1);
    QCOMPARE(part.inspection.datum(), (Datum{"L1", "P1"}));

    // Built from the same line and point as the datum, so the positions in the part can be
    // computed apart from the inspection.
    const Alignment expected(*part.result("L1").line, *part.result("P1").point);
    const Vec2 centre = expected.point(machineCentre);
    QCOMPARE(valueOf(part.result("C1"), Quantity::X), centre.x);
    QCOMPARE(valueOf(part.result("C1"), Quantity::Y), centre.y);
    QVERIFY(nearValue(centre.x, 20.0, 2e-3) && nearValue(centre.y, 15.0, 2e-3));
    // A line along the first axis may show as 0 or as 180 degrees, depending on a tiny rounding
    // error, so both are accepted.
    QVERIFY(nearValue(valueOf(part.result("L1"), Quantity::Angle), 0.0, 1e-9) ||
            nearValue(valueOf(part.result("L1"), Quantity::Angle), 180.0, 1e-9));
    QVERIFY(nearValue(valueOf(part.result("L2"), Quantity::Angle), 90.0, 1e-2));
    // From the corner to the hole is 20 and 15 in the part's axes; in the machine's axes it would
    // be about 9.8 and 23.0.
    QVERIFY(nearValue(valueOf(part.result("D1"), Quantity::DX), 20.0, 2e-3));
    QVERIFY(nearValue(valueOf(part.result("D1"), Quantity::DY), 15.0, 2e-3));
    // The geometry for drawing stays in the machine's coordinates.
    QCOMPARE(part.result("C1").circle->center, machineCentre);

    part.inspection.clearAlignment();
    // Without the datum the values are again those in the machine's coordinates.
    QCOMPARE(valueOf(part.result("C1"), Quantity::X), machineCentre.x);
    QVERIFY(!part.inspection.datum());
}

void TestInspection::datumWaitsWithItsFeatures() {
    Part part;
    part.probe(FeatureKind::Line, edge);
    // The origin lies 1 below the edge on purpose. Y counts from this point, so the hole is
    // expected at 15 and not at 14, its distance from the edge.
    part.probe(FeatureKind::Point, {{0.0, 0.0}});
    part.probe(FeatureKind::Circle, circlePoints(holeA, 4.0, 4));
    part.inspection.align({"L1", "P1"});
    const Plan plan = part.inspection.plan();

    // The features and the datum stay while their points go. Taking the same points in the same
    // order fills the same indexes again.
    part.points.clear();
    part.inspection.listReplaced();
    part.takeAll(edge);
    // The edge is measured; its angle waits for the datum's origin, its
    // straightness does not.
    QCOMPARE(part.result("L1").state, FeatureState::Waiting);
    // The cause names the feature that is being waited for, which here is the origin and not the
    // line itself.
    QCOMPARE(part.result("L1").cause, QString("P1"));
    QVERIFY(part.result("L1").line);
    QCOMPARE(part.result("L1").values.size(), std::size_t(1));
    QCOMPARE(part.result("L1").values[0].quantity, Quantity::Straightness);
    QCOMPARE(part.result("L1").values[0].value, part.result("L1").line->form);
    // This point completes P1 and with it the datum, so the waiting edge and the point are both
    // measured after one take.
    part.take({0.0, 0.0});
    QCOMPARE(part.result("L1").state, FeatureState::Measured);
    QCOMPARE(part.result("P1").state, FeatureState::Measured);
    QCOMPARE(part.result("C1").state, FeatureState::Waiting);
    part.takeAll(circlePoints(holeA, 4.0, 4));
    QCOMPARE(part.result("C1").state, FeatureState::Measured);
    // The first axis runs through the origin, parallel to the edge.
    QVERIFY(nearValue(valueOf(part.result("C1"), Quantity::Y), 15.0, 2e-3));
    // Emptying the list and filling it again leaves the plan as it was, since that holds what to
    // measure and not the results.
    QCOMPARE(part.inspection.plan(), plan);
}

void TestInspection::toleranceVerdicts_data() {
    QTest::addColumn<Tolerance>("tolerance");
    QTest::addColumn<double>("deviation");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("within");
    // The hole's diameter is 8.000 exactly (points on its axes).
    QTest::addRow("nominal") << Tolerance{8.0, 0.02, -0.01} << 0.0 << true << true;
    // The deviation is measured minus nominal: 8.000 - 7.98 = 0.02, just on the limit.
    QTest::addRow("on the upper limit") << Tolerance{7.98, 0.02, -0.01} << 0.02 << true << true;
    QTest::addRow("on the lower limit") << Tolerance{8.01, 0.02, -0.01} << -0.01 << true << true;
    QTest::addRow("above the upper limit")
        << Tolerance{7.979, 0.02, -0.01} << 0.021 << true << false;
    QTest::addRow("below the lower limit")
        << Tolerance{8.011, 0.02, -0.01} << -0.011 << true << false;
    // No verdict is possible here, and such a feature does not count as within.
    QTest::addRow("limits reversed") << Tolerance{8.0, -0.01, 0.02} << 0.0 << false << false;
}

void TestInspection::toleranceVerdicts() {
    QFETCH(Tolerance, tolerance);
    QFETCH(double, deviation);
    QFETCH(bool, checked);
    QFETCH(bool, within);

    Part part;
    // The four points are 4 from (20, 15) along the axes and need no rounding, which makes the
    // diameter exactly 8.
    const qsizetype index =
        part.probe(FeatureKind::Circle, {{24.0, 15.0}, {20.0, 19.0}, {16.0, 15.0}, {20.0, 11.0}});
    QSignalSpy changed(&part.inspection, &Inspection::featureChanged);
    part.inspection.setTolerance(index, Quantity::Diameter, tolerance);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(part.inspection.definition(index).tolerances.at(Quantity::Diameter).nominal,
             tolerance.nominal);
    // A circle's values come in the order X, Y, diameter, roundness, so the diameter has index 2.
    const QuantityValue& diameter = part.inspection.result(index).values[2];
    QCOMPARE(diameter.quantity, Quantity::Diameter);
    // There are two levels: a check exists if the quantity has a tolerance, and it holds either a
    // verdict or the reason why none could be given.
    QVERIFY(diameter.check);
    QCOMPARE(diameter.check->ok(), checked);
    if (checked) {
        QVERIFY(nearValue(diameter.check->value().deviation, deviation, 1e-12));
        QCOMPARE(diameter.check->value().within, within);
    } else {
        QCOMPARE(diameter.check->refusal(), Refusal::LimitsReversed);
    }
    QCOMPARE(part.inspection.result(index).within(), within);
    // The other values carry no check.
    QVERIFY(!part.inspection.result(index).values[0].check);

    // An empty optional removes the tolerance. A feature without tolerances counts as within.
    part.inspection.setTolerance(index, Quantity::Diameter, std::nullopt);
    QVERIFY(!part.inspection.result(index).values[2].check);
    QVERIFY(part.inspection.result(index).within());
    // A quantity the kind has not is no tolerance of it.
    part.inspection.setTolerance(index, Quantity::Length, Tolerance{1.0, 0.1, -0.1});
    // The map is empty because the diameter's tolerance was removed and the one for the length was
    // not accepted.
    QVERIFY(part.inspection.definition(index).tolerances.empty());
}

void TestInspection::methods_data() {
    QTest::addColumn<FeatureKind>("kind");
    QTest::addColumn<FitMethod>("method");
    QTest::addColumn<bool>("allowed");
    QTest::addRow("line, minimum zone") << FeatureKind::Line << FitMethod::MinimumZone << true;
    // Inscribed and circumscribed make sense for a circle only, so a line refuses them.
    QTest::addRow("line, maximum inscribed")
        << FeatureKind::Line << FitMethod::MaximumInscribed << false;
    QTest::addRow("circle, minimum zone") << FeatureKind::Circle << FitMethod::MinimumZone << true;
    QTest::addRow("circle, maximum inscribed")
        << FeatureKind::Circle << FitMethod::MaximumInscribed << true;
    QTest::addRow("circle, minimum circumscribed")
        << FeatureKind::Circle << FitMethod::MinimumCircumscribed << true;
    QTest::addRow("point, minimum zone") << FeatureKind::Point << FitMethod::MinimumZone << false;
}

void TestInspection::methods() {
    QFETCH(FeatureKind, kind);
    QFETCH(FitMethod, method);
    QFETCH(bool, allowed);

    Part part;
    // A slightly uneven form, so that the methods differ.
    const std::vector<Vec2> ps =
        kind == FeatureKind::Line
            ? std::vector<Vec2>{{0.0, 0.0}, {10.0, 0.02}, {20.0, -0.01}, {30.0, 0.0}}
            : std::vector<Vec2>{{5.0, 0.0}, {0.0, 5.01}, {-4.99, 0.0}, {0.0, -5.0}, {3.6, 3.6}};
    // The coordinates have at most two decimals, so the list holds them exactly, and the end of
    // the test can fit ps itself. The feature has index 0, the point 1 and the distance 2.
    const qsizetype index = part.probe(kind, ps);
    const qsizetype point = part.probe(FeatureKind::Point, {{50.0, 50.0}});
    QVERIFY(part.inspection
                .addConstruction(FeatureKind::Distance, {part.inspection.definition(index).name,
                                                         part.inspection.definition(point).name})
                .ok());
    // Made after the features, so that only the signals of setMethod are counted.
    QSignalSpy changed(&part.inspection, &Inspection::featureChanged);

    const Result<bool> set = part.inspection.setMethod(index, method);
    QCOMPARE(set.ok(), allowed);
    if (!allowed) {
        QCOMPARE(set.refusal(), Refusal::MethodNotForFeature);
        // The refused method changes nothing: the feature keeps least squares, and no signal is
        // sent.
        QCOMPARE(part.inspection.definition(index).method, FitMethod::LeastSquares);
        QCOMPARE(changed.count(), 0);
        return;
    }
    QCOMPARE(part.inspection.definition(index).method, method);
    // The feature and the distance made from it, not the point.
    QCOMPARE(changed.count(), 2);
    // The feature is announced first and the distance built on it second, so a listener sees an
    // input before what depends on it.
    QCOMPARE(changed[0][0].value<qsizetype>(), index);
    QCOMPARE(changed[1][0].value<qsizetype>(), qsizetype(2));
    const FeatureResult& result = part.inspection.result(index);
    if (kind == FeatureKind::Line)
        QCOMPARE(valueOf(result, Quantity::Straightness), fitLine(ps, method).value().form);
    else
        QCOMPARE(valueOf(result, Quantity::Diameter), 2.0 * fitCircle(ps, method).value().radius);
}

void TestInspection::removeWithDependants() {
    Part part;
    part.probe(FeatureKind::Point, {{0.0, 0.0}});
    part.probe(FeatureKind::Point, {{10.0, 0.0}});
    part.probe(FeatureKind::Line, edge);
    part.inspection.addConstruction(FeatureKind::Distance, {"P1", "P2"});
    part.inspection.addConstruction(FeatureKind::Midpoint, {"P1", "P2"});
    // D2 depends on P1 only through M1, so the removal has to follow the chain over more than one
    // step.
    part.inspection.addConstruction(FeatureKind::Distance, {"M1", "L1"});
    part.inspection.addConstruction(FeatureKind::Distance, {"P2", "L1"});
    part.inspection.align({"L1", "P1"});
    QSignalSpy reset(&part.inspection, &Inspection::featuresReset);
    QSignalSpy planChanged(&part.inspection, &Inspection::planChanged);

    // Removes P1, and with it D1 and M1, which use it, and D2, which uses M1. P2, L1 and D3 do not
    // depend on it and stay.
    part.inspection.removeFeature(0);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(planChanged.count(), 1);
    QStringList left;
    for (qsizetype i = 0; i < part.inspection.count(); ++i)
        left.append(part.inspection.definition(i).name);
    QCOMPARE(left, (QStringList{"P2", "L1", "D3"}));
    // The origin of the datum was P1, so the datum goes as well.
    QVERIFY(!part.inspection.datum());
    // The indexes close up: D3 had index 6 before the removal. An index kept from before would
    // point to another feature.
    QCOMPARE(part.inspection.indexOf("D3"), qsizetype(2));
    QCOMPARE(part.result("D3").state, FeatureState::Measured);
    // The measured point itself stays in the list and is loose now.
    QCOMPARE(part.inspection.featuresOfPoint(0), QString());
    QCOMPARE(part.inspection.featuresOfPoint(1), QString("P2"));

    // Names are not given again.
    QVERIFY(part.inspection.addFromPoints(FeatureKind::Point, {0}).ok());
    // The new name follows the highest one in use, P2, although P1 is free again.
    QCOMPARE(part.inspection.definition(3).name, QString("P3"));
    QVERIFY(part.inspection.addConstruction(FeatureKind::Distance, {"P3", "P2"}).ok());
    QCOMPARE(part.inspection.definition(4).name, QString("D4"));
}

void TestInspection::nextPartByThePlan() {
    Part part;
    const std::vector<Vec2> hole1 = circlePoints(holeA, 4.0, 8);
    const std::vector<Vec2> hole2 = circlePoints(holeB, 3.0, 6);
    part.probe(FeatureKind::Line, edge);
    part.probe(FeatureKind::Circle, hole1);
    part.probe(FeatureKind::Circle, hole2);
    part.inspection.addConstruction(FeatureKind::Distance, {"C1", "C2"});
    part.inspection.setTolerance(1, Quantity::Diameter, Tolerance{8.0, 0.01, -0.01});
    // The plan has the edge at points 0 to 4, C1 at 5 to 12 and C2 at 13 to 18. The distance has
    // no points of its own, only the names of the two holes.
    const Plan plan = part.inspection.plan();
    // Copies of the results, for comparison with those of the next part.
    std::vector<FeatureResult> first;
    for (qsizetype i = 0; i < part.inspection.count(); ++i)
        first.push_back(part.inspection.result(i));

    // The plan opened over a new, empty list: the next part.
    Part next;
    next.inspection.setPlan(plan);
    next.inspection.listReplaced();
    // With an empty list even the first feature has nothing to show, and the distance waits with
    // its inputs.
    for (qsizetype i = 0; i < next.inspection.count(); ++i)
        QCOMPARE(next.inspection.result(i).state, FeatureState::Waiting);
    // Opening a plan is no change to it.
    QVERIFY(!next.inspection.planModified());

    QSignalSpy changed(&next.inspection, &Inspection::featureChanged);
    QSignalSpy planChanged(&next.inspection, &Inspection::planChanged);
    std::vector<Vec2> all = edge;
    all.insert(all.end(), hole1.begin(), hole1.end());
    all.insert(all.end(), hole2.begin(), hole2.end());
    std::vector<std::vector<qsizetype>> changesPerTake;
    for (Vec2 p : all) {
        // Emptied before each take, so that the indexes collected belong to this one point.
        changed.clear();
        next.take(p);
        std::vector<qsizetype> indexes;
        for (const QList<QVariant>& signal : changed)
            indexes.push_back(signal[0].value<qsizetype>());
        changesPerTake.push_back(indexes);
    }
    // Each feature fills at its last point; the distance with the second hole.
    std::vector<std::vector<qsizetype>> expected(all.size());
    // Counting from 0, take 4 is the last of 5 edge points, take 12 the last of the 8 of C1 and
    // take 18 the last of the 6 of C2. The other takes are expected to change nothing.
    expected[4] = {0};
    expected[12] = {1};
    expected[18] = {2, 3};
    QCOMPARE(changesPerTake, expected);
    // Filling a plan with points does not alter it, unlike probing, where each point adds an
    // index.
    QCOMPARE(planChanged.count(), 0);
    for (qsizetype i = 0; i < next.inspection.count(); ++i) {
        QCOMPARE(next.inspection.result(i).state, FeatureState::Measured);
        QCOMPARE(next.inspection.result(i).values.size(), first[std::size_t(i)].values.size());
        for (std::size_t v = 0; v < first[std::size_t(i)].values.size(); ++v)
            QCOMPARE(next.inspection.result(i).values[v].value,
                     first[std::size_t(i)].values[v].value);
    }
    // The tolerance of C1 came along with the plan, so the new hole was judged without setting it
    // again.
    QVERIFY(next.result("C1").within());
    QCOMPARE(next.inspection.plan(), plan);

    // A point deleted and taken again: the feature waits, then fills again.
    next.deleteLast();
    // Point 18 is gone, but C2 keeps its index in the plan. The hole and the distance wait for a
    // new point there.
    QCOMPARE(next.result("C2").state, FeatureState::Waiting);
    QCOMPARE(next.result("D1").state, FeatureState::Waiting);
    QCOMPARE(next.inspection.plan(), plan);
    next.take(hole2.back());
    QCOMPARE(next.result("D1").state, FeatureState::Measured);
}

void TestInspection::aTakeChangesOnlyWhatItTouches() {
    Part part;
    part.probe(FeatureKind::Circle, circlePoints(holeA, 4.0, 4));
    part.probe(FeatureKind::Point, {{0.0, 0.0}});
    part.inspection.addConstruction(FeatureKind::Distance, {"C1", "P1"});
    part.inspection.startProbing(FeatureKind::Line);
    // Adding a construction while the line is being probed does not close the line, so the next
    // point still joins it. The two distances exist to show that features the point does not
    // concern stay quiet.
    part.inspection.addConstruction(FeatureKind::Distance, {"P1", "C1"});
    QSignalSpy changed(&part.inspection, &Inspection::featureChanged);
    QSignalSpy reset(&part.inspection, &Inspection::featuresReset);
    part.take({0.0, 5.0});
    QCOMPARE(changed.count(), 1);
    // The line has index 3, after C1, P1 and D1.
    QCOMPARE(changed[0][0].value<qsizetype>(), qsizetype(3));
    QCOMPARE(reset.count(), 0);
}

void TestInspection::planModified() {
    Part part;
    QVERIFY(!part.inspection.planModified());
    part.probe(FeatureKind::Point, {{1.0, 1.0}});
    // A feature made by probing changes the plan even though no plan was ever opened.
    QVERIFY(part.inspection.planModified());
    part.inspection.setPlanSaved();
    QVERIFY(!part.inspection.planModified());
    part.inspection.setTolerance(0, Quantity::X, Tolerance{1.0, 0.1, -0.1});
    QVERIFY(part.inspection.planModified());
    // Setting a plan clears the mark, even if it is the plan already in use.
    part.inspection.setPlan(part.inspection.plan());
    QVERIFY(!part.inspection.planModified());
    // Taking a point that fills no feature changes nothing of the plan.
    part.take({2.0, 2.0});
    QVERIFY(!part.inspection.planModified());
}

void TestInspection::planeOfOtherAxes() {
    Part part;
    // X is 0 in all four lines, while Y and Z are the corners of a square with sides of 10.
    for (const char* line : {"0 0 0", "0 0 10", "0 10 10", "0 10 0"})
        part.points.append(line);
    part.inspection.listReplaced();
    part.inspection.setPlane({AxisY, AxisZ});
    part.inspection.addFromPoints(FeatureKind::Circle, {0, 1, 2, 3});
    // The quantities X and Y stand for the first and second axis of the plane, here Y and Z. The
    // circle through the corners has its centre at (5, 5).
    QVERIFY(nearValue(valueOf(part.result("C1"), Quantity::X), 5.0));
    QVERIFY(nearValue(valueOf(part.result("C1"), Quantity::Y), 5.0));
    // Changing the plane fits the existing feature again. In X,Y the points are (0, 0) and (0,
    // 10), each twice, so they lie on one line.
    part.inspection.setPlane({AxisX, AxisY});
    QCOMPARE(part.result("C1").refusal, Refusal::PointsOnOneLine);
}

// With a datum of L1 and C1 and the edge probed last, the holes' sizes and
// the distance's length stand before the edge; their positions and
// components wait for it, and say so.
void TestInspection::onlyTheDatumsValuesWait() {
    Part part;
    const std::vector<Vec2> hole1 = circlePoints(holeA, 4.0, 8);
    const std::vector<Vec2> hole2 = circlePoints(holeB, 3.0, 6);
    part.probe(FeatureKind::Circle, hole1);
    part.probe(FeatureKind::Circle, hole2);
    part.probe(FeatureKind::Line, edge);
    QVERIFY(part.inspection.addConstruction(FeatureKind::Distance, {"C1", "C2"}).ok());
    // C1 is the origin and is measured first, so in the second run it is only the line of the
    // datum that is missing.
    QVERIFY(part.inspection.align({"L1", "C1"}).ok());

    part.points.clear();
    part.inspection.listReplaced();
    part.takeAll(hole1);
    part.takeAll(hole2);
    const CircleFit c1 = fitCircle(hole1, FitMethod::LeastSquares).value();
    const CircleFit c2 = fitCircle(hole2, FitMethod::LeastSquares).value();
    // Lists which quantities a result shows, so that a value shown too early would be noticed as
    // well as a missing one.
    const auto quantities = [](const FeatureResult& r) {
        std::vector<Quantity> qs;
        for (const QuantityValue& v : r.values)
            qs.push_back(v.quantity);
        return qs;
    };
    for (const char* name : {"C1", "C2", "D1"}) {
        QCOMPARE(part.result(name).state, FeatureState::Waiting);
        // L1 is named and not C1: the circle has all its points, only the direction is still
        // unknown.
        QCOMPARE(part.result(name).cause, QString("L1"));
    }
    QCOMPARE(quantities(part.result("C1")),
             (std::vector<Quantity>{Quantity::Diameter, Quantity::Roundness}));
    QCOMPARE(valueOf(part.result("C1"), Quantity::Diameter), 2.0 * c1.radius);
    QCOMPARE(valueOf(part.result("C1"), Quantity::Roundness), c1.form);
    QCOMPARE(quantities(part.result("D1")), std::vector<Quantity>{Quantity::Length});
    // A length is the same in every turned or shifted coordinate system, so it needs no datum.
    QVERIFY(nearValue(valueOf(part.result("D1"), Quantity::Length), length(c2.center - c1.center)));

    part.takeAll(edge);
    for (const char* name : {"C1", "C2", "D1", "L1"}) {
        QCOMPARE(part.result(name).state, FeatureState::Measured);
        QCOMPARE(part.result(name).cause, QString());
    }
    // X and Y have joined the diameter and the roundness. C1 is the origin, so its X is 0.
    QCOMPARE(part.result("C1").values.size(), std::size_t(4));
    QVERIFY(nearValue(valueOf(part.result("C1"), Quantity::X), 0.0));
}

// A construction on an input that has no result names that input, whether
// the input is refused or waits.
void TestInspection::constructionNamesItsInput() {
    Part part;
    part.probe(FeatureKind::Circle, circlePoints(holeA, 4.0, 4));
    // Three points on one line for a circle: there are enough points to finish, but the fit has no
    // solution.
    part.probe(FeatureKind::Circle, linePoints({0.0, 0.0}, {10.0, 10.0}, 3));
    part.probe(FeatureKind::Circle, circlePoints(holeB, 3.0, 4));
    QCOMPARE(part.result("C2").refusal, std::optional(Refusal::PointsOnOneLine));
    // The construction may be added although one of its inputs is refused. It is refused in turn,
    // with the name of that input as cause.
    QVERIFY(part.inspection.addConstruction(FeatureKind::BoltCircle, {"C1", "C2", "C3"}).ok());
    QCOMPARE(part.result("B1").state, FeatureState::Refused);
    QCOMPARE(part.result("B1").cause, QString("C2"));

    Plan plan = part.inspection.plan();
    // The fields are kind, name, method, points, inputs and tolerances. The list has 11 points, so
    // the indexes 40 to 42 do not exist yet and C4 has to wait.
    plan.features.push_back(
        {FeatureKind::Circle, "C4", FitMethod::LeastSquares, {40, 41, 42}, {}, {}});
    plan.features.push_back(
        {FeatureKind::Midpoint, "M1", FitMethod::LeastSquares, {}, {"C1", "C4"}, {}});
    part.inspection.setPlan(plan);
    // An input that waits makes the construction wait, whereas a refused one makes it refused, as
    // with B1 above.
    QCOMPARE(part.result("M1").state, FeatureState::Waiting);
    QCOMPARE(part.result("M1").cause, QString("C4"));
    QCOMPARE(part.result("B1").cause, QString("C2"));
}

// Save-key points that came together each join the feature being probed,
// which stays open.
void TestInspection::saveKeyPointsTogether() {
    Part part;
    const std::vector<Vec2> hole = circlePoints(holeA, 4.0, 6);
    part.inspection.startProbing(FeatureKind::Circle);
    part.take(hole[0]);
    // Five lines arrive with a single notice. The inspection has to take in all lines that are new
    // since the last one, not just the last line.
    part.takeTogether({hole.begin() + 1, hole.end()});
    QCOMPARE(part.inspection.openFeature(), std::optional<qsizetype>(0));
    QCOMPARE(part.result("C1").state, FeatureState::Open);
    QCOMPARE(part.result("C1").pointsUsed, qsizetype(6));
    QCOMPARE(part.inspection.definition(0).points, (std::vector<qsizetype>{0, 1, 2, 3, 4, 5}));
}

// While a circle is probed, a point farther than the stray distance from
// the circle of its points so far is marked at its take; one nearer is not;
// deleting the point takes the mark with it.
void TestInspection::strayPointWhileProbing() {
    Part part;
    const std::vector<Vec2> hole = circlePoints(holeA, 4.0, 4);
    part.inspection.startProbing(FeatureKind::Circle);
    part.takeAll(hole);
    // Both points lie in the direction of 200 degrees outside the hole, one half the stray
    // distance off the circle and the other two and a half times.
    const Vec2 near = rounded({holeA + polar(4.0 + 0.5 * strayDistance, 200.0)})[0];
    const Vec2 far = rounded({holeA + polar(4.0 + 2.5 * strayDistance, 200.0)})[0];
    part.take(near);
    QVERIFY(!part.inspection.strayPoint(4));
    // The near point was accepted into the circle, so the far one is judged by the fit of all five
    // points before it.
    std::vector<Vec2> five = hole;
    five.push_back(near);
    const CircleFit circle = fitCircle(five, FitMethod::LeastSquares).value();
    part.take(far);
    const std::optional<StrayPoint> stray = part.inspection.strayPoint(5);
    QVERIFY(stray);
    QCOMPARE(stray->feature, QString("C1"));
    // The distance is measured along the radius: how far the point is from the centre, less the
    // radius.
    QVERIFY(nearValue(stray->distance, std::abs(length(far - circle.center) - circle.radius)));
    QVERIFY(stray->distance > strayDistance);

    part.deleteLast();
    // A later point with the same index starts without a mark.
    QVERIFY(!part.inspection.strayPoint(5));
}

namespace {

// The first part of a plan: a hole C1 of 8 points, an edge L1 of 5, a hole
// C2 of 6, taken in that order.
std::vector<Vec2> firstPart() {
    // The indexes are 0 to 7 for C1, 8 to 12 for L1 and 13 to 18 for C2; the tests below pick
    // points by them.
    std::vector<Vec2> all = circlePoints(holeA, 4.0, 8);
    for (const std::vector<Vec2>& more : {edge, circlePoints(holeB, 3.0, 6)})
        all.insert(all.end(), more.begin(), more.end());
    return all;
}

// The same part laid down elsewhere: turned about the origin and shifted.
std::vector<Vec2> laidDown(std::vector<Vec2> ps, double degrees, Vec2 shift) {
    // Turns each point about the origin by adding to its angle and keeping its length, then shifts
    // it. The result is rounded again, as these points go through the list too.
    for (Vec2& p : ps)
        p = polar(length(p), std::atan2(p.y, p.x) / degree + degrees) + shift;
    return rounded(ps);
}

// Fits count points starting at index from. The caller has to keep the range within the vector.
CircleFit circleOf(const std::vector<Vec2>& ps, std::size_t from, std::size_t count) {
    return fitCircle(std::vector<Vec2>(ps.begin() + from, ps.begin() + from + count),
                     FitMethod::LeastSquares)
        .value();
}

// Probes the first part and starts the next by the plan made of it.
void measureFirstPart(Part& part, bool aligned) {
    const std::vector<Vec2> all = firstPart();
    // The ranges cut the 19 points into 8, 5 and 6 in the order in which they are taken, so the
    // plan's indexes match those of firstPart.
    part.probe(FeatureKind::Circle, {all.begin(), all.begin() + 8});
    part.probe(FeatureKind::Line, {all.begin() + 8, all.begin() + 13});
    part.probe(FeatureKind::Circle, {all.begin() + 13, all.end()});
    if (aligned)
        QVERIFY(part.inspection.align({"L1", "C1"}).ok());
    // With all points there, nothing more is expected. Once the list is empty, the plan starts
    // over at its first point.
    QVERIFY(!part.inspection.nextPoint());
    part.points.clear();
    part.inspection.listReplaced();
}

} // namespace

void TestInspection::strayPointInAPlanRun_data() {
    QTest::addColumn<std::vector<Vec2>>("taken");
    // The index of the one point that should be marked, or -1 if none should.
    QTest::addColumn<qsizetype>("stray");
    QTest::addColumn<QString>("feature");
    QTest::addColumn<double>("distance");
    const std::vector<Vec2> first = firstPart();
    // The shift of (3, -2) has a length of 3.6. A part that merely lies elsewhere must not have
    // its points marked.
    const std::vector<Vec2> next = laidDown(first, 0.5, {3.0, -2.0});
    QTest::addRow("a part laid down 3.6 mm away, turned half a degree")
        << next << qsizetype(-1) << QString() << 0.0;

    // An extra Enter at the hole's last point: the edge's first point is
    // the hole's again, off the first part's edge moved as the hole moved.
    std::vector<Vec2> extra(next.begin(), next.begin() + 8);
    // This is index 8, the place of the edge's first point in the plan.
    extra.push_back(next[7]);
    // By now the hole of the new part is measured, so its centre shows how far the part has moved.
    // The turn is not known from one hole, so the first edge is only shifted.
    const Vec2 moved = circleOf(next, 0, 8).center - circleOf(first, 0, 8).center;
    const LineFit firstEdge = fitLine(edge, FitMethod::LeastSquares).value();
    // The direction has length 1, so the cross product is the distance of the repeated point from
    // the shifted edge.
    QTest::addRow("an extra Enter at the hole's last point")
        << extra << qsizetype(8) << QString("L1")
        << std::abs(cross(firstEdge.direction, next[7] - (firstEdge.point + moved)));

    // The edge's first point taken for the hole's seventh: off the circle
    // of the hole's six points before it.
    std::vector<Vec2> early(next.begin(), next.begin() + 6);
    // Index 6 belongs to the hole, but the point taken there lies on the edge.
    early.push_back(next[8]);
    const CircleFit six = circleOf(next, 0, 6);
    QTest::addRow("the edge's first point taken for the hole")
        << early << qsizetype(6) << QString("C1")
        << std::abs(length(next[8] - six.center) - six.radius);

    // A wrong first point of the part's first hole, 6 mm out: the circles
    // of the wrong point and the right ones after it are far from the first
    // part's size, so the right points are not judged by them.
    std::vector<Vec2> wrongFirst(next.begin(), next.begin() + 8);
    const CircleFit hole = circleOf(next, 0, 8);
    // Scales the way from the centre to the point from a length of about 4 to 10, which puts the
    // point 6 outside the hole.
    wrongFirst[0] = rounded({hole.center + (10.0 / hole.radius) * (next[0] - hole.center)})[0];
    // No mark is expected at all here, not even for the wrong point itself.
    QTest::addRow("a wrong first point of the part's first hole")
        << wrongFirst << qsizetype(-1) << QString() << 0.0;
}

// The next part by the plan: each point is checked against the feature it
// is taken for, as this part shows it or as the first part had it.
void TestInspection::strayPointInAPlanRun() {
    QFETCH(std::vector<Vec2>, taken);
    QFETCH(qsizetype, stray);
    QFETCH(QString, feature);
    QFETCH(double, distance);
    Part part;
    // Without a datum, so the expected places can come only from this part's own fits and from the
    // first part shifted.
    measureFirstPart(part, false);
    part.takeAll(taken);
    // Goes through all the points, so a mark on a good point fails as well as a missing one on the
    // stray point.
    for (qsizetype point = 0; point < std::ssize(taken); ++point) {
        const std::optional<StrayPoint> found = part.inspection.strayPoint(point);
        QVERIFY2(found.has_value() == (point == stray), qPrintable(QString::number(point)));
        if (found) {
            QCOMPARE(found->feature, feature);
            QVERIFY2(nearValue(found->distance, distance),
                     qPrintable(QString::number(found->distance, 'g', 17)));
            QVERIFY(found->distance > strayDistance);
        }
    }
}

// Which point the plan expects next, and where: as the first part had it
// before this part shows where it lies, moved as the first hole moved once
// that is measured, and through both parts' coordinates once the datum stands.
void TestInspection::nextPointAndWhereItLies() {
    Part part;
    measureFirstPart(part, true);
    const std::vector<Vec2> first = firstPart();
    const Alignment firstDatum(fitLine(edge, FitMethod::LeastSquares).value(),
                               circleOf(first, 0, 8).center);
    const std::vector<Vec2> next = laidDown(first, 10.0, {-5.0, 7.0});

    // Nothing of this part is known yet, so the place is that of the first part, unchanged. The
    // feature is an index from 0, while the number of the point counts from 1.
    std::optional<Inspection::ExpectedPoint> expected = part.inspection.nextPoint();
    QVERIFY(expected);
    QCOMPARE(expected->feature, qsizetype(0));
    QCOMPARE(expected->number, qsizetype(1));
    QCOMPARE(expected->of, qsizetype(8));
    QCOMPARE(*expected->place, first[0]);

    // Nine points fill the hole and give the edge its first, so the second of the edge's five
    // comes next, index 9.
    part.takeAll({next.begin(), next.begin() + 9});
    expected = part.inspection.nextPoint();
    QCOMPARE(expected->feature, qsizetype(1));
    QCOMPARE(expected->number, qsizetype(2));
    QCOMPARE(expected->of, qsizetype(5));
    const Vec2 hole = circleOf(next, 0, 8).center;
    // The place is moved by as much as the hole's centre has moved, without a turn, although the
    // part is turned by 10 degrees: one hole does not show the turn.
    const Vec2 shifted = first[9] + (hole - circleOf(first, 0, 8).center);
    QVERIFY2(near(*expected->place, shifted), shown(*expected->place, shifted));

    // Completes the edge and gives C2 two points, so its third, index 15, is next. The line and
    // the origin of the datum are both measured now.
    part.takeAll({next.begin() + 9, next.begin() + 15});
    expected = part.inspection.nextPoint();
    QCOMPARE(expected->feature, qsizetype(2));
    QCOMPARE(expected->number, qsizetype(3));
    // The first part's point in its part's coordinates, put on this part's.
    const LineFit edgeNow =
        fitLine(std::vector<Vec2>(next.begin() + 8, next.begin() + 13), FitMethod::LeastSquares)
            .value();
    // Goes through the part: the first datum turns the old machine position into part coordinates,
    // and the new edge and hole turn these back into a machine position.
    const Vec2 inPart = firstDatum.point(first[15]);
    // The direction of the edge turned by 90 degrees to the left, which is the part's second axis.
    const Vec2 across{-edgeNow.direction.y, edgeNow.direction.x};
    const Vec2 onMachine = hole + inPart.x * edgeNow.direction + inPart.y * across;
    QVERIFY2(near(*expected->place, onMachine), shown(*expected->place, onMachine));
    // With the turn known, the expected place is within 0.01 of the real point; what is left is
    // due to the rounding to three decimals.
    QVERIFY(near(*expected->place, next[15], 0.01));

    part.takeAll({next.begin() + 15, next.end()});
    QVERIFY(!part.inspection.nextPoint());
}

// A feature that was open when the journal kept it goes on taking points,
// and finishes as if it had never stopped.
void TestInspection::probingResumed() {
    Part part;
    const std::vector<Vec2> hole = circlePoints(holeA, 4.0, 6);
    part.probe(FeatureKind::Line, edge);
    part.inspection.startProbing(FeatureKind::Circle);
    part.takeAll({hole.begin(), hole.begin() + 2});
    // Taken while the circle is open, so it holds the circle with only its first two points,
    // indexes 5 and 6.
    const Plan plan = part.inspection.plan();

    Part next;
    // Copies the lines into the existing list, so the inspection's pointer to it stays valid. They
    // have to be there before the plan is set and the circle resumed, as resuming needs the points
    // the plan names.
    next.points = part.points;
    next.inspection.setPlan(plan);
    QSignalSpy planChanged(&next.inspection, &Inspection::planChanged);
    const qsizetype circle = next.inspection.indexOf("C1");
    QVERIFY(next.inspection.resumeProbing(circle));
    QCOMPARE(next.inspection.openFeature(), circle);
    QCOMPARE(next.result("C1").state, FeatureState::Open);
    QCOMPARE(planChanged.count(), 1);
    next.takeAll({hole.begin() + 2, hole.end()});
    QVERIFY(next.inspection.finishProbing().ok());
    // The four new points continue after the two from before, as if the circle had been probed in
    // one go.
    QCOMPARE(next.inspection.definition(circle).points,
             (std::vector<qsizetype>{5, 6, 7, 8, 9, 10}));
    QCOMPARE(valueOf(next.result("C1"), Quantity::Diameter),
             2.0 * fitCircle(hole, FitMethod::LeastSquares).value().radius);

    // One whose points the list lacks waits for them instead.
    Part empty;
    empty.inspection.setPlan(plan);
    // The list is empty, so points 5 and 6 are missing. The circle cannot be resumed, and no
    // feature is open afterwards.
    QVERIFY(!empty.inspection.resumeProbing(empty.inspection.indexOf("C1")));
    QVERIFY(!empty.inspection.openFeature());
}

void TestInspection::namesStayWithinTheirLimit_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("next");
    // The number after the highest counts, whatever the order of the features: 3 and 4 are free,
    // but the name is C6.
    QTest::addRow("after the highest") << QStringList{"C5", "C2"} << "C6";
    // After 999999 there is no higher number to give, so the search starts from 1. C1 and C2 are
    // taken, which leaves C3.
    QTest::addRow("the highest a plan may name: the lowest free")
        << QStringList{"C999999", "C1", "C2"} << "C3";
    // 2147483647 is the largest value of a 32-bit int, so adding 1 would overflow. The name is not
    // counted as a number in use, and C1 is given.
    QTest::addRow("beyond an int's numbers") << QStringList{"C2147483647"} << "C1";
    // Neither name is the letter of the kind followed by plain digits, so they do not affect the
    // count.
    QTest::addRow("other names pass") << QStringList{"Bore", "C-4"} << "C1";
}

// A name given by the inspection is one a plan file may hold: no number
// overflows, and none beyond 999999 is given.
void TestInspection::namesStayWithinTheirLimit() {
    QFETCH(QStringList, names);
    QFETCH(QString, next);
    Plan plan;
    // The circles have no points; their names are all that matters here.
    for (const QString& name : names)
        plan.features.push_back({FeatureKind::Circle, name, FitMethod::LeastSquares, {}, {}, {}});
    Part part;
    part.inspection.setPlan(plan);
    const qsizetype index = part.inspection.startProbing(FeatureKind::Circle);
    QCOMPARE(part.inspection.definition(index).name, next);
}

// The inspection stays within what a plan file may hold, so that whatever it
// writes reads back: no feature beyond the most, and an open feature takes
// no point beyond the most a plan names; that point stays a loose one.
void TestInspection::aPlanDoesNotGrowBeyondItsLimits() {
    Part part;
    // Gives the list a point 0, so that addFromPoints below is refused for the full plan and not
    // for a missing point.
    part.take({0.0, 0.0});
    Plan full;
    // 10000 features are the most, so setting this plan works and every way of adding one more has
    // to fail.
    for (int n = 1; n <= 10000; ++n)
        full.features.push_back(
            {FeatureKind::Point, "P" + QString::number(n), FitMethod::LeastSquares, {}, {}, {}});
    part.inspection.setPlan(full);
    // startProbing returns a plain index, so -1 tells that no feature was started; the other two
    // calls give the reason.
    QCOMPARE(part.inspection.startProbing(FeatureKind::Circle), qsizetype(-1));
    QCOMPARE(part.inspection.addFromPoints(FeatureKind::Point, {0}).refusal(), Refusal::PlanFull);
    QCOMPARE(part.inspection.addConstruction(FeatureKind::Distance, {"P1", "P2"}).refusal(),
             Refusal::PlanFull);
    QCOMPARE(part.inspection.count(), qsizetype(10000));

    Plan named;
    std::vector<qsizetype> many(999999);
    // Fills in the indexes 100 to 1000098. They lie beyond the list, so the line waits, but they
    // count as named points: with 999999 named there is room for one more.
    std::iota(many.begin(), many.end(), qsizetype(100));
    named.features.push_back({FeatureKind::Line, "L1", FitMethod::LeastSquares, many, {}, {}});
    part.inspection.setPlan(named);
    // Two more points would make 1000001, one over the limit, so the whole line is refused and not
    // cut to fit.
    QCOMPARE(part.inspection.addFromPoints(FeatureKind::Line, {0, 1}).refusal(), Refusal::PlanFull);
    const qsizetype circle = part.inspection.startProbing(FeatureKind::Circle);
    part.take({1.0, 0.0});
    // The new point is the second in the list and has index 1. It brings the plan to 1000000 named
    // points, which is still allowed.
    QCOMPARE(part.inspection.definition(circle).points, std::vector<qsizetype>{1});
    part.take({2.0, 0.0});
    // The point that no longer fits closes the circle, which keeps the one point it had.
    QVERIFY(!part.inspection.openFeature());
    QCOMPARE(part.inspection.definition(circle).points, std::vector<qsizetype>{1});
    // The point is in the list all the same, with index 2, and belongs to no feature.
    QCOMPARE(part.inspection.featuresOfPoint(2), QString());
}

QTEST_GUILESS_MAIN(TestInspection)
#include "tst_inspection.moc"
