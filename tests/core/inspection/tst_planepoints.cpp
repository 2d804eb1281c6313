#include "core/inspection/planepoints.h"

#include <QTest>

#include <vector>

Q_DECLARE_METATYPE(AxisPlane)
Q_DECLARE_METATYPE(std::vector<Vec2>)

// The points of a list in the plane of two axes, and those left out.
class TestPlanePoints : public QObject {
    Q_OBJECT
  private slots:
    void planes_data();
    void planes();
};

void TestPlanePoints::planes_data() {
    QTest::addColumn<AxisPlane>("plane");
    QTest::addColumn<std::vector<Vec2>>("points");
    QTest::addColumn<qsizetype>("leftOut");

    // Point 2 has a word on Y, point 3 one on W, point 4 lacks Z and W.
    QTest::newRow("X,Y") << AxisPlane{AxisX, AxisY}
                         << std::vector<Vec2>{{1.5, 2.0}, {-4.0, 5.25}, {7.0, 8.0}} << qsizetype(1);
    QTest::newRow("Y,X turns the plane")
        << AxisPlane{AxisY, AxisX} << std::vector<Vec2>{{2.0, 1.5}, {5.25, -4.0}, {8.0, 7.0}}
        << qsizetype(1);
    QTest::newRow("Z,W: a missing field is 0")
        << AxisPlane{AxisZ, AxisW} << std::vector<Vec2>{{3.0, 4.0}, {6.0, 7.0}, {0.0, 0.0}}
        << qsizetype(1);
}

void TestPlanePoints::planes() {
    QFETCH(AxisPlane, plane);
    QFETCH(std::vector<Vec2>, points);
    QFETCH(qsizetype, leftOut);

    const PointList list{"1.5 \t2 \t3 \t4", "0 \t--- \t6 \t7", "-4 \t5,25 \t6 \t\xb5", "7.0 \t8,0"};
    const PlanePoints read = planePoints(list, plane);
    QCOMPARE(read.leftOut, leftOut);
    QCOMPARE(read.points.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        QVERIFY2(read.points[i] == points[i], qPrintable(QString::number(i)));
}

QTEST_GUILESS_MAIN(TestPlanePoints)
#include "tst_planepoints.moc"
