#include "core/geometry/sectors.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

Q_DECLARE_METATYPE(std::vector<Vec2>)

// The scan of points around a centre that the circle fits rest on, tested
// directly: the gap the points leave, the extremes it keeps, the points
// beyond a circle.
class TestSectors : public QObject {
    Q_OBJECT
  private slots:
    void leavesHalfTurn_data();
    void leavesHalfTurn();
    void extremesPerSector();
    void angularEndsBesideEmptySectors();
    void violatorsBeyondTheTolerance();
    void pseudoAngleKeepsOrder();
};

namespace {

const Vec2 centre{2500.5, -1300.25};

std::vector<Vec2> arc(double fromDegrees, double spanDegrees, int count) {
    std::vector<Vec2> points;
    for (int i = 0; i < count; ++i) {
        const double t = (fromDegrees + spanDegrees * i / (count - 1)) * std::numbers::pi / 180;
        points.push_back(centre + Vec2{7 * std::cos(t), 7 * std::sin(t)});
    }
    return points;
}

} // namespace

void TestSectors::leavesHalfTurn_data() {
    QTest::addColumn<std::vector<Vec2>>("points");
    QTest::addColumn<bool>("leavesHalfTurn");
    QTest::newRow("a full circle") << arc(0, 350, 36) << false;
    QTest::newRow("190 degrees") << arc(20, 190, 20) << false;
    QTest::newRow("170 degrees") << arc(20, 170, 20) << true;
    // Opposite points along an axis: exactly half a turn, decided exactly.
    QTest::newRow("exactly half a turn")
        << std::vector<Vec2>{centre + Vec2{4, 0}, centre + Vec2{0, 3}, centre + Vec2{-4, 0}}
        << true;
    QTest::newRow("one point") << std::vector<Vec2>{centre + Vec2{1, 1}} << true;
    QTest::newRow("a point at the centre does not count")
        << std::vector<Vec2>{centre, centre + Vec2{1, 0}, centre + Vec2{-1, 1},
                             centre + Vec2{-1, -1}}
        << false;
    QTest::newRow("a gap inside one sector is no half turn")
        << std::vector<Vec2>{centre + Vec2{1, 0}, centre + Vec2{1, 0.01}, centre + Vec2{-1, 1},
                             centre + Vec2{-1, -1}}
        << false;
}

void TestSectors::leavesHalfTurn() {
    QFETCH(std::vector<Vec2>, points);
    QFETCH(bool, leavesHalfTurn);
    QCOMPARE(SectorScan(points, centre).leavesHalfTurn(), leavesHalfTurn);
}

// Points in one direction: the nearest and the farthest of the sector are kept.
void TestSectors::extremesPerSector() {
    const std::vector<Vec2> points{centre + Vec2{3, 0.1}, centre + Vec2{5, 0.2},
                                   centre + Vec2{4, 0.15}, centre + Vec2{-2, 0}};
    const SectorScan scan(points, centre);
    const std::vector<Vec2> nearest = scan.extremes(SectorScan::Nearest);
    QCOMPARE(nearest, (std::vector<Vec2>{points[0], points[3]}));
    const std::vector<Vec2> farthest = scan.extremes(SectorScan::Farthest);
    QCOMPARE(farthest, (std::vector<Vec2>{points[1], points[3]}));
}

// Beside an empty sector the first or last point by angle is kept, so that
// the kept points leave the same gap as all of them; between filled sectors
// nothing more is needed.
void TestSectors::angularEndsBesideEmptySectors() {
    const std::vector<Vec2> points = arc(0, 120, 200);
    const std::vector<Vec2> ends = SectorScan(points, centre).extremes(SectorScan::AngularEnds);
    QCOMPARE(ends, (std::vector<Vec2>{points.front(), points.back()}));
    std::vector<Vec2> kept = SectorScan(points, centre).extremes(SectorScan::Nearest);
    kept.insert(kept.end(), ends.begin(), ends.end());
    QVERIFY(SectorScan(kept, centre).leavesHalfTurn());
    QVERIFY(SectorScan(arc(0, 200, 200), centre).extremes(SectorScan::AngularEnds).size() == 2);
}

// Per sector the point farthest beyond the outer circle and the one farthest
// within the inner, by more than the tolerance.
void TestSectors::violatorsBeyondTheTolerance() {
    const std::vector<Vec2> points{
        centre + Vec2{10.5, 0},   // beyond 10 by 0.5
        centre + Vec2{10.2, 0.1}, // beyond, but less, in the same sector
        centre + Vec2{0, 10.05},  // beyond by less than the tolerance
        centre + Vec2{-8.5, 0},   // within 9 by 0.5
        centre + Vec2{0, -9.5},   // between the circles
    };
    const std::vector<Vec2> found = violators(points, centre, 10.0, 9.0, 0.1);
    QCOMPARE(found, (std::vector<Vec2>{points[0], points[3]}));
    // An infinite outer circle and a negative inner one ignore their side.
    QVERIFY(violators(points, centre, INFINITY, -1.0, 0.1).empty());
}

void TestSectors::pseudoAngleKeepsOrder() {
    double before = -1.0;
    for (int degrees = 0; degrees < 360; degrees += 5) {
        const double t = degrees * std::numbers::pi / 180;
        const Vec2 d{std::cos(t), std::sin(t)};
        const double a = pseudoAngle(d);
        QVERIFY(a > before && a < 4.0);
        QCOMPARE(std::fmod(pseudoAngle(-1.0 * d) - a + 4.0, 4.0), 2.0);
        before = a;
    }
}

QTEST_GUILESS_MAIN(TestSectors)
#include "tst_sectors.moc"
