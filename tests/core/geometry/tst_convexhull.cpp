#include "core/geometry/convexhull.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

Q_DECLARE_METATYPE(std::vector<Vec2>)

// The convex hull the line zone and the inscribed circle rest on, computed
// directly: its corners, their order, and every point within.
class TestConvexHull : public QObject {
    Q_OBJECT
  private slots:
    void corners_data();
    void corners();
};

namespace {

// A regular polygon of `count` corners far from the origin, with points on its
// edges and inside it, shuffled, and a corner repeated.
std::vector<Vec2> polygonWithInside(int count) {
    const Vec2 centre{-4000.25, 7000.5};
    std::vector<Vec2> corners;
    for (int i = 0; i < count; ++i) {
        const double t = 2 * std::numbers::pi * i / count;
        corners.push_back(centre + Vec2{30 * std::cos(t), 30 * std::sin(t)});
    }
    std::vector<Vec2> points = corners;
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 500; ++i) {
        const double t = 2 * std::numbers::pi * unit(random);
        const double r = 25 * std::sqrt(unit(random));
        points.push_back(centre + Vec2{r * std::cos(t), r * std::sin(t)});
    }
    points.push_back(corners[0]);
    std::shuffle(points.begin(), points.end(), random);
    return points;
}

} // namespace

void TestConvexHull::corners_data() {
    QTest::addColumn<std::vector<Vec2>>("points");
    QTest::addColumn<std::vector<Vec2>>("corners"); // counter-clockwise, any start
    const std::vector<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    QTest::newRow("a square with points inside and on its edges")
        << std::vector<Vec2>{{5, 5}, {10, 10}, {0, 0}, {5, 0}, {10, 0}, {10, 4}, {0, 10}, {2, 7}}
        << square;
    QTest::newRow("a square given clockwise")
        << std::vector<Vec2>{{0, 10}, {10, 10}, {10, 0}, {0, 0}} << square;
    QTest::newRow("one point many times")
        << std::vector<Vec2>{{3, 4}, {3, 4}, {3, 4}} << std::vector<Vec2>{{3, 4}};
    QTest::newRow("on one line: its ends")
        << std::vector<Vec2>{{2, 2}, {0, 0}, {4, 4}, {1, 1}} << std::vector<Vec2>{{0, 0}, {4, 4}};
    std::vector<Vec2> polygon = polygonWithInside(24);
    const Vec2 centre{-4000.25, 7000.5};
    std::vector<Vec2> corners;
    for (const Vec2 p : polygon)
        if (std::abs(length(p - centre) - 30) < 1e-9 &&
            std::find(corners.begin(), corners.end(), p) == corners.end())
            corners.push_back(p);
    std::sort(corners.begin(), corners.end(), [&](Vec2 a, Vec2 b) {
        return std::atan2(a.y - centre.y, a.x - centre.x) <
               std::atan2(b.y - centre.y, b.x - centre.x);
    });
    QTest::newRow("24 corners and 500 points inside, far from the origin") << polygon << corners;
}

void TestConvexHull::corners() {
    QFETCH(std::vector<Vec2>, points);
    QFETCH(std::vector<Vec2>, corners);
    const std::vector<Vec2> hull = convexHull(points);
    QCOMPARE(hull.size(), corners.size());
    // The same cycle, whichever corner it starts from.
    const auto start = std::find(hull.begin(), hull.end(), corners.front());
    QVERIFY(start != hull.end());
    std::vector<Vec2> turned(start, hull.end());
    turned.insert(turned.end(), hull.begin(), start);
    QCOMPARE(turned, corners);
    // Every point on the inner side of every edge, or on it.
    if (hull.size() >= 3)
        for (std::size_t i = 0; i < hull.size(); ++i)
            for (const Vec2 p : points)
                QVERIFY(cross(hull[(i + 1) % hull.size()] - hull[i], p - hull[i]) >= -1e-9);
}

QTEST_GUILESS_MAIN(TestConvexHull)
#include "tst_convexhull.moc"
