/*
 * Checks points, distances, angles, intersections and bolt circles against answers known
 * beforehand. Most tests feed in lines and circles written down directly, with no fit involved;
 * turnedSquare and boltCircleOfSixHoles first fit them to probed points, so the constructions also
 * run on fit results with their rounding. Components are signed, from the first feature to the
 * second, and refusals are compared by their reason. The slots share no state, and the
 * table-driven ones run once for each row of the _data slot of the same name.
 */
#include "core/geometry/constructions.h"
#include "planecheck.h"

#include <QTest>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

Q_DECLARE_METATYPE(Vec2)
Q_DECLARE_METATYPE(Distance)
Q_DECLARE_METATYPE(LineFit)

// Features built from fitted features, on parts whose answers are known exactly.
class TestConstructions : public QObject {
    Q_OBJECT
  private slots:
    void pointFeature();
    void distances_data();
    void distances();
    void parallelLines_data();
    void parallelLines();
    void angles_data();
    void angles();
    void intersections();
    void turnedSquare();
    void boltCircleOfSixHoles();
    void boltCircleRefusals();
};

namespace {

LineFit lineThrough(Vec2 point, double degrees) {
    return {point, polar(1.0, degrees), 0.0};
}

// Probes an edge from `from` towards `to` at three points, as an operator would.
LineFit probedEdge(Vec2 from, Vec2 to) {
    // The probes stand at 10, 50 and 90 percent of the edge, at 4, 20 and 36 on a side of 40. No
    // corner is probed, so turnedSquare can find the corners only by intersecting fitted edges.
    const std::vector<Vec2> points{from + 0.1 * (to - from), from + 0.5 * (to - from),
                                   from + 0.9 * (to - from)};
    const Result<LineFit> fit = fitLine(points, FitMethod::LeastSquares);
    // QVERIFY returns without a value, so it cannot stand in a function that returns a fit. A
    // refused fit comes back as a default LineFit and does not stop the test here.
    return fit.ok() ? fit.value() : LineFit{};
}

// Probes a hole at four points of its edge.
CircleFit probedHole(Vec2 centre, double radius) {
    std::vector<Vec2> points;
    // A quarter turn apart, the probes balance about the centre; the 10 degree offset keeps them
    // off the axes.
    for (double degrees : {10.0, 100.0, 190.0, 280.0})
        points.push_back(centre + polar(radius, degrees));
    const Result<CircleFit> fit = fitCircle(points, FitMethod::LeastSquares);
    return fit.ok() ? fit.value() : CircleFit{};
}

} // namespace

void TestConstructions::pointFeature() {
    const std::array<Vec2, 1> one{{{3.5, -2.0}}};
    // The leading :: is needed: inside the class the plain name finds this test slot, which hides
    // the function under test.
    QVERIFY(::pointFeature(one).ok());
    QCOMPARE(::pointFeature(one).value(), (Vec2{3.5, -2.0}));

    // Far from the origin, where a plain sum would lose the last digits.
    const std::array<Vec2, 3> three{
        {{9999.0000001, -9999.0}, {9999.0000002, -9999.0000003}, {9999.0000003, -9999.0000006}}};
    const Result<Vec2> mean = ::pointFeature(three);
    QVERIFY(mean.ok());
    // Doubles near 9999 lie about 1.8e-12 apart and near the sum of three, 29997, about 3.6e-12,
    // so 1e-11 leaves room for only a few rounding steps.
    QVERIFY2(near(mean.value(), {9999.0000002, -9999.0000003}, 1e-11),
             shown(mean.value(), {9999.0000002, -9999.0000003}));

    // No points must give a refusal, not a division by a count of zero.
    QCOMPARE(::pointFeature({}).refusal(), Refusal::TooFewPoints);
}

void TestConstructions::distances_data() {
    QTest::addColumn<double>("expected");
    QTest::addColumn<Vec2>("components");
    QTest::addColumn<Distance>("distance");

    // Components run from the first point to the second: (7 - 10, 24 - 20) = (-3, 4), of length 5.
    QTest::newRow("point to point")
        << 5.0 << Vec2{-3.0, 4.0} << distanceBetween(Vec2{10.0, 20.0}, Vec2{7.0, 24.0});
    // Only the centres count: (11 + 1, -3 - 2) = (12, -5), of length 13. The radii 3 and 1 must
    // not shorten it.
    QTest::newRow("centre to centre")
        << 13.0 << Vec2{12.0, -5.0}
        << distanceBetween(CircleFit{{-1.0, 2.0}, 3.0, 3.0, 3.0, 0.0},
                           CircleFit{{11.0, -3.0}, 1.0, 1.0, 1.0, 0.0});
    // The foot of (0, 10) on a line through the origin at 45 degrees is (5, 5).
    QTest::newRow("point to line") << std::sqrt(50.0) << Vec2{5.0, -5.0}
                                   << distanceToLine({0.0, 10.0}, lineThrough({-2.0, -2.0}, 45.0));
    // At 180 degrees the line is the x axis run backwards, so the point is its own foot and both
    // components vanish.
    QTest::newRow("point on the line")
        << 0.0 << Vec2{0.0, 0.0} << distanceToLine({3.0, 0.0}, lineThrough({1.0, 0.0}, 180.0));
    // The line's own point lies 8003 away along the line, so any error in its direction would be
    // magnified 8003 times in the 0.25 across.
    QTest::newRow("point to a vertical line far out")
        << 0.25 << Vec2{0.25, 0.0}
        << distanceToLine({9999.75, 3.0}, lineThrough({10000.0, -8000.0}, 90.0));
}

void TestConstructions::distances() {
    QFETCH(double, expected);
    QFETCH(Vec2, components);
    QFETCH(Distance, distance);
    QVERIFY2(std::abs(distance.distance - expected) <= positionBound,
             QByteArray::number(distance.distance, 'g', 17));
    QVERIFY2(near(distance.components, components), shown(distance.components, components));
}

void TestConstructions::parallelLines_data() {
    QTest::addColumn<LineFit>("a");
    QTest::addColumn<LineFit>("b");
    QTest::addColumn<bool>("parallel");
    QTest::addColumn<double>("expected");
    QTest::addColumn<Vec2>("components");

    // Two faces 12 apart at 30 degrees: b lies on a's left.
    const Vec2 normal = polar(1.0, 120.0);
    // The extra shift of b by 40 along its own direction must not change the result, since only
    // the 12 across the lines counts.
    QTest::newRow("same sense") << lineThrough({5.0, 5.0}, 30.0)
                                << lineThrough(Vec2{5.0, 5.0} + 12.0 * normal + polar(40.0, 30.0),
                                               30.0)
                                << true << 12.0 << 12.0 * normal;
    // The two faces trade places and one is turned by 180 degrees: the distance stays 12, while
    // the components change sign because they now run from the upper face to the lower.
    QTest::newRow("opposite sense, from b to a")
        << lineThrough(Vec2{5.0, 5.0} + 12.0 * normal, 210.0) << lineThrough({5.0, 5.0}, 30.0)
        << true << 12.0 << -12.0 * normal;
    // Half a degree apart, measured along the mean direction between their points.
    QTest::newRow("within the tolerance")
        << lineThrough({0.0, 0.0}, 0.25) << lineThrough({0.0, 10.0}, -0.25) << true << 10.0
        << Vec2{0.0, 10.0};
    // The mean direction is 0.5 degrees, with the normal (-sin 0.5, cos 0.5). The gap (0, 10)
    // measured along it is 10 cos 0.5 = 9.99962, and that length times the normal gives the
    // components, about (-0.08726, 9.99924). The 1e-9 keeps rounding of the angle from pushing the
    // pair over the limit.
    QTest::newRow("at the tolerance")
        << lineThrough({0.0, 0.0}, 0.0) << lineThrough({0.0, 10.0}, 1.0 - 1e-9) << true
        << 10.0 * std::cos(0.5 * degree)
        << Vec2{-10.0 * std::sin(0.5 * degree) * std::cos(0.5 * degree),
                10.0 * std::cos(0.5 * degree) * std::cos(0.5 * degree)};
    // With the row before, this pins the limit between 1 - 1e-9 and 1.001 degrees. The last two
    // cells are fillers that the test never compares.
    QTest::newRow("beyond the tolerance")
        << lineThrough({0.0, 0.0}, 0.0) << lineThrough({0.0, 10.0}, 1.001) << false << 0.0
        << Vec2{};
    QTest::newRow("crossing") << lineThrough({0.0, 0.0}, 0.0) << lineThrough({0.0, 10.0}, 90.0)
                              << false << 0.0 << Vec2{};
}

void TestConstructions::parallelLines() {
    QFETCH(LineFit, a);
    QFETCH(LineFit, b);
    QFETCH(bool, parallel);
    QFETCH(double, expected);
    QFETCH(Vec2, components);

    const Result<Distance> distance = distanceBetweenLines(a, b);
    QCOMPARE(distance.ok(), parallel);
    // A refusal carries no distance, so the test must return before it reaches value().
    if (!parallel) {
        QCOMPARE(distance.refusal(), Refusal::NotParallel);
        return;
    }
    QVERIFY2(std::abs(distance.value().distance - expected) <= positionBound,
             QByteArray::number(distance.value().distance, 'g', 17));
    QVERIFY2(near(distance.value().components, components),
             shown(distance.value().components, components));
}

void TestConstructions::angles_data() {
    QTest::addColumn<double>("aDegrees");
    QTest::addColumn<double>("bDegrees");
    QTest::addColumn<double>("expected");

    QTest::newRow("a quarter turn") << 30.0 << 120.0 << 90.0;
    // From 120 to 30 is -90, which half a turn brings back to 90.
    QTest::newRow("counterclockwise from a") << 120.0 << 30.0 << 90.0;
    QTest::newRow("sixty degrees") << 0.0 << 60.0 << 60.0;
    // The same pair as the row above in the other order: 0 - 60 = -60, and adding 180 gives 120.
    // The two rows together fix which line the angle is counted from.
    QTest::newRow("a hundred and twenty") << 60.0 << 0.0 << 120.0;
    // A line turned by 180 degrees is the same line, so 240 counts as 60.
    QTest::newRow("sense does not count") << 0.0 << 240.0 << 60.0;
    QTest::newRow("parallel") << 15.0 << 15.0 << 0.0;
    QTest::newRow("opposite sense is parallel") << 15.0 << 195.0 << 0.0;
    QTest::newRow("vertical and horizontal") << 90.0 << 180.0 << 90.0;
}

void TestConstructions::angles() {
    QFETCH(double, aDegrees);
    QFETCH(double, bDegrees);
    QFETCH(double, expected);
    // The lines pass through different points, which must not enter the angle.
    const double angle =
        angleBetween(lineThrough({1.0, 2.0}, aDegrees), lineThrough({-3.0, 4.0}, bDegrees));
    QVERIFY2(angle >= 0.0 && angle < 180.0, QByteArray::number(angle, 'g', 17));
    // Parallel lines may come out a hair below 180 rather than at 0.
    const double off = std::min(std::abs(angle - expected), std::abs(angle - 180.0 - expected));
    // For an expected 0, a result of 179.9999999999 is 1e-10 off. For the other rows the second
    // term stays above 60, so it cannot let a wrong angle through.
    QVERIFY2(off <= angleBoundDegrees, QByteArray::number(angle, 'g', 17));
}

void TestConstructions::intersections() {
    // One line is y = 4 and the other x = 3, so the crossing can be read off as (3, 4).
    const Result<Vec2> corner =
        intersection(lineThrough({-10.0, 4.0}, 0.0), lineThrough({3.0, 100.0}, 90.0));
    QVERIFY(corner.ok());
    QVERIFY2(near(corner.value(), {3.0, 4.0}), shown(corner.value(), {3.0, 4.0}));

    // Far from the origin, at a shallow angle.
    const Vec2 far{9000.0, -7000.0};
    // Both lines are given by points away from the crossing, 50 along one and 20 back along the
    // other. They cross at 2 degrees, where a sideways error of either line moves the crossing by
    // about 1 / sin 2 = 29 times as much.
    const Result<Vec2> shallow = intersection(lineThrough(far + polar(50.0, 10.0), 10.0),
                                              lineThrough(far + polar(-20.0, 12.0), 192.0));
    QVERIFY(shallow.ok());
    QVERIFY2(near(shallow.value(), far), shown(shallow.value(), far));

    QCOMPARE(intersection(lineThrough({0.0, 0.0}, 30.0), lineThrough({0.0, 1.0}, 30.0)).refusal(),
             Refusal::ParallelLines);
    // Opposite senses are parallel too. The rounded directions need not cancel exactly, so the
    // refusal must not hang on sense.
    QCOMPARE(intersection(lineThrough({0.0, 0.0}, 30.0), lineThrough({0.0, 1.0}, 210.0)).refusal(),
             Refusal::ParallelLines);
}

// A square of side 40 turned by 30 degrees, its edges probed and fitted.
void TestConstructions::turnedSquare() {
    const Vec2 origin{100.0, 50.0};
    // The corners go round counterclockwise, and edge k runs from corner k to corner k + 1.
    const std::array<Vec2, 4> corners{origin, origin + polar(40.0, 30.0),
                                      origin + polar(40.0, 30.0) + polar(40.0, 120.0),
                                      origin + polar(40.0, 120.0)};
    std::array<LineFit, 4> edges;
    for (std::size_t k = 0; k < 4; ++k)
        edges[k] = probedEdge(corners[k], corners[(k + 1) % 4]);

    for (std::size_t k = 0; k < 4; ++k) {
        // Adding 3 modulo 4 steps back one edge without going below zero: for k = 0 it gives edge
        // 3, which ends in corner 0.
        const LineFit& before = edges[(k + 3) % 4];
        const Result<Vec2> corner = intersection(before, edges[k]);
        QVERIFY(corner.ok());
        QVERIFY2(near(corner.value(), corners[k]), shown(corner.value(), corners[k]));
        QVERIFY2(std::abs(angleBetween(before, edges[k]) - 90.0) <= angleBoundDegrees,
                 QByteArray::number(angleBetween(before, edges[k]), 'g', 17));
    }
    // Opposite edges: from the first edge across to the third, along the turned second axis.
    const Result<Distance> across = distanceBetweenLines(edges[0], edges[2]);
    QVERIFY(across.ok());
    QVERIFY(std::abs(across.value().distance - 40.0) <= positionBound);
    QVERIFY2(near(across.value().components, polar(40.0, 120.0)),
             shown(across.value().components, polar(40.0, 120.0)));
    QCOMPARE(distanceBetweenLines(edges[0], edges[1]).refusal(), Refusal::NotParallel);

    // The middle of the diagonal lies 20 sqrt 2 from the first corner, at 30 + 45 = 75 degrees.
    const Vec2 centre = midpoint(corners[0], corners[2]);
    QVERIFY(near(centre, origin + polar(20.0 * std::sqrt(2.0), 75.0)));
    // Edge 3 joins the last corner to the first. Seen from the centre it lies against the first
    // axis, at 30 + 180 = 210 degrees.
    const Distance toEdge = distanceToLine(centre, edges[3]);
    QVERIFY(std::abs(toEdge.distance - 20.0) <= positionBound);
    QVERIFY2(near(toEdge.components, polar(20.0, 210.0)),
             shown(toEdge.components, polar(20.0, 210.0)));
}

// Six holes of radius 4 on a pitch circle of radius 30 about (250, -120).
void TestConstructions::boltCircleOfSixHoles() {
    const Vec2 pitchCentre{250.0, -120.0};
    std::vector<CircleFit> holes;
    for (int k = 0; k < 6; ++k)
        holes.push_back(probedHole(pitchCentre + polar(30.0, 15.0 + 60.0 * k), 4.0));

    // The pitch circle goes through the holes' centres, so its radius is 30 and the holes' own 4
    // plays no part.
    const Result<CircleFit> pitch = boltCircle(holes);
    QVERIFY(pitch.ok());
    QVERIFY2(near(pitch.value().center, pitchCentre), shown(pitch.value().center, pitchCentre));
    QVERIFY(std::abs(pitch.value().radius - 30.0) <= positionBound);
    QVERIFY(pitch.value().form <= positionBound);

    // Neighbouring holes of a hexagon lie one pitch radius apart.
    for (std::size_t k = 0; k < 6; ++k) {
        // The chord over 60 degrees is 2 * 30 * sin 30 = 30. The index wraps from hole 5 to hole
        // 0.
        const Distance step = distanceBetween(holes[k], holes[(k + 1) % 6]);
        QVERIFY(std::abs(step.distance - 30.0) <= positionBound);
        // The angle needs no wrap: at k = 5 it reaches 375 degrees, which is the 15 degrees of
        // hole 0.
        const Vec2 expected =
            polar(30.0, 15.0 + 60.0 * double(k + 1)) - polar(30.0, 15.0 + 60.0 * double(k));
        QVERIFY2(near(step.components, expected), shown(step.components, expected));
    }
}

void TestConstructions::boltCircleRefusals() {
    const CircleFit hole{{0.0, 0.0}, 2.0, 2.0, 2.0, 0.0};
    // The copies share one centre until the next line moves the second, so that the refusal comes
    // from the count and not from coinciding holes.
    std::vector<CircleFit> two{hole, hole};
    two[1].center = {10.0, 0.0};
    QCOMPARE(boltCircle(two).refusal(), Refusal::TooFewPoints);

    std::vector<CircleFit> inRow = two;
    inRow.push_back(hole);
    // The centres (0, 0), (10, 0) and (20, 0) are enough in number, but no circle passes through
    // three points of one line.
    inRow[2].center = {20.0, 0.0};
    QCOMPARE(boltCircle(inRow).refusal(), Refusal::PointsOnOneLine);
}

// Runs the slots without a GUI application. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestConstructions)
#include "tst_constructions.moc"
