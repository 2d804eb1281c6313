#include "core/geometry/alignment.h"
#include "planecheck.h"

#include <QTest>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

Q_DECLARE_METATYPE(Vec2)

// Results turned and shifted into the part's own coordinates.
class TestAlignment : public QObject {
    Q_OBJECT
  private slots:
    void machineCoordinatesStay();
    void turnedSquare_data();
    void turnedSquare();
    void boltCircleAboutItsCentre();
};

namespace {

bool nearAngle(double degrees, double expected) {
    const double off = std::abs(degrees - expected);
    return off <= angleBoundDegrees || std::abs(off - 180.0) <= angleBoundDegrees;
}

LineFit fittedLine(std::vector<Vec2> points) {
    const Result<LineFit> fit = fitLine(points, FitMethod::LeastSquares);
    return fit.ok() ? fit.value() : LineFit{};
}

CircleFit fittedCircle(std::vector<Vec2> points) {
    const Result<CircleFit> fit = fitCircle(points, FitMethod::LeastSquares);
    return fit.ok() ? fit.value() : CircleFit{};
}

} // namespace

void TestAlignment::machineCoordinatesStay() {
    const Alignment none;
    QCOMPARE(none.point({12.5, -3.0}), (Vec2{12.5, -3.0}));
    QCOMPARE(none.direction({0.6, 0.8}), (Vec2{0.6, 0.8}));
}

void TestAlignment::turnedSquare_data() {
    QTest::addColumn<double>("turn");
    QTest::addColumn<Vec2>("corner");

    QTest::newRow("30 degrees") << 30.0 << Vec2{100.0, 50.0};
    QTest::newRow("-30 degrees, far out") << -30.0 << Vec2{-9500.0, 8700.0};
    QTest::newRow("upside down") << 180.0 << Vec2{0.0, 0.0};
}

// A square of side 40 with a hole of radius 5 in its middle, lying turned on the
// stage. Its first edge is the datum line and its first corner the origin.
void TestAlignment::turnedSquare() {
    QFETCH(double, turn);
    QFETCH(Vec2, corner);

    const auto machine = [&](Vec2 part) {
        return corner + polar(part.x, turn) + polar(part.y, turn + 90.0);
    };
    const LineFit datum =
        fittedLine({machine({5.0, 0.0}), machine({20.0, 0.0}), machine({35.0, 0.0})});
    const LineFit side = fittedLine({machine({40.0, 3.0}), machine({40.0, 37.0})});
    const CircleFit hole =
        fittedCircle({machine({25.0, 20.0}), machine({20.0, 25.0}), machine({15.0, 20.0})});
    const Alignment part(datum, machine({0.0, 0.0}));

    for (Vec2 p : std::array<Vec2, 4>{{{0.0, 0.0}, {40.0, 0.0}, {40.0, 40.0}, {0.0, 40.0}}})
        QVERIFY2(near(part.point(machine(p)), p), shown(part.point(machine(p)), p));

    const LineFit partDatum = part.line(datum);
    QVERIFY2(near(partDatum.direction, {1.0, 0.0}, 1e-12), shown(partDatum.direction, {1.0, 0.0}));
    QVERIFY(std::abs(partDatum.point.y) <= positionBound);
    QVERIFY(nearAngle(part.lineAngle(datum), 0.0));

    const LineFit partSide = part.line(side);
    QVERIFY2(near(partSide.direction, {0.0, 1.0}, 1e-12), shown(partSide.direction, {0.0, 1.0}));
    QVERIFY2(near(partSide.point, {40.0, 20.0}), shown(partSide.point, {40.0, 20.0}));
    QVERIFY(nearAngle(part.lineAngle(side), 90.0));
    QCOMPARE(partSide.form, side.form);

    const CircleFit partHole = part.circle(hole);
    QVERIFY2(near(partHole.center, {20.0, 20.0}), shown(partHole.center, {20.0, 20.0}));
    QCOMPARE(partHole.radius, hole.radius);

    // The corner's distance to the hole, along the part's own axes.
    const Distance toHole = part.distance(distanceBetween(machine({0.0, 0.0}), hole.center));
    QVERIFY(std::abs(toHole.distance - 20.0 * std::sqrt(2.0)) <= positionBound);
    QVERIFY2(near(toHole.components, {20.0, 20.0}), shown(toHole.components, {20.0, 20.0}));

    // A circle centre as origin works as a point does.
    const Alignment aboutHole(datum, hole);
    QVERIFY2(near(aboutHole.point(machine({0.0, 0.0})), {-20.0, -20.0}),
             shown(aboutHole.point(machine({0.0, 0.0})), {-20.0, -20.0}));
}

// Six holes on a pitch circle of radius 30: the line from the fourth hole to the
// first is the first axis, the pitch circle's centre the origin.
void TestAlignment::boltCircleAboutItsCentre() {
    const Vec2 pitchCentre{-4000.0, 2500.0};
    std::vector<CircleFit> holes;
    for (int k = 0; k < 6; ++k) {
        const Vec2 centre = pitchCentre + polar(30.0, 15.0 + 60.0 * k);
        holes.push_back(fittedCircle(
            {centre + polar(4.0, 0.0), centre + polar(4.0, 120.0), centre + polar(4.0, 240.0)}));
    }
    const Result<CircleFit> pitch = boltCircle(holes);
    QVERIFY(pitch.ok());
    const Alignment part(fittedLine({holes[3].center, holes[0].center}), pitch.value());

    for (int k = 0; k < 6; ++k) {
        const Vec2 expected = polar(30.0, 60.0 * k);
        QVERIFY2(near(part.point(holes[std::size_t(k)].center), expected),
                 shown(part.point(holes[std::size_t(k)].center), expected));
    }
    QVERIFY(near(part.circle(pitch.value()).center, {0.0, 0.0}));
}

QTEST_GUILESS_MAIN(TestAlignment)
#include "tst_alignment.moc"
