/*
 * Checks how planePoint() picks two fields of a text line by the axes of a plane and gives no
 * point when one of them is absent or no number. Rows pair a line and a plane with the optional
 * point expected, and a single test compares presence first, then the coordinates.
 */
#include "core/inspection/planepoints.h"

#include <QTest>

#include <optional>

// Qt Test stores columns as QVariant, which needs these types declared before addColumn and QFETCH
// can use them.
Q_DECLARE_METATYPE(AxisPlane)
Q_DECLARE_METATYPE(std::optional<Vec2>)

// Where a point line lies in the plane of two axes, and when it has no place there.
class TestPlanePoints : public QObject {
    Q_OBJECT
  private slots:
    void planes_data();
    void planes();
};

void TestPlanePoints::planes_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<AxisPlane>("plane");
    QTest::addColumn<std::optional<Vec2>>("point");

    const AxisPlane xy{AxisX, AxisY};
    const std::optional<Vec2> none;
    const QByteArray full = "1.5 \t2 \t3 \t4";
    QTest::newRow("X,Y") << full << xy << std::optional(Vec2{1.5, 2.0});
    QTest::newRow("Y,X turns the plane")
        << full << AxisPlane{AxisY, AxisX} << std::optional(Vec2{2.0, 1.5});
    QTest::newRow("Z,W") << full << AxisPlane{AxisZ, AxisW} << std::optional(Vec2{3.0, 4.0});
    QTest::newRow("a word on Y") << QByteArray("0 \t--- \t6 \t7") << xy << none;
    // Fields outside the plane are not judged: Y holds a word, yet X and Z give (0, 6).
    QTest::newRow("the word is off the plane")
        << QByteArray("0 \t--- \t6 \t7") << AxisPlane{AxisX, AxisZ} << std::optional(Vec2{0, 6});
    QTest::newRow("a micro sign on W")
        << QByteArray("-4 \t5,25 \t6 \t\xb5") << AxisPlane{AxisW, AxisX} << none;
    QTest::newRow("decimal commas") << QByteArray("7.0 \t8,0") << xy << std::optional(Vec2{7, 8});
    // A field the line lacks is no value: such a point was once taken as 0.
    QTest::newRow("lacks Z and W") << QByteArray("7.0 \t8,0") << AxisPlane{AxisZ, AxisW} << none;
    QTest::newRow("lacks Y") << QByteArray("10") << xy << none;
    QTest::newRow("blank line") << QByteArray() << xy << none;
    QTest::newRow("blanks only") << QByteArray(" \t ") << xy << none;
    QTest::newRow("40 digits") << QByteArray("1000000000000000000000000000000000000000 -0.5") << xy
                               << std::optional(Vec2{1e39, -0.5});
}

void TestPlanePoints::planes() {
    QFETCH(QByteArray, line);
    QFETCH(AxisPlane, plane);
    QFETCH(std::optional<Vec2>, point);
    const std::optional<Vec2> read = planePoint(line, plane);
    // A mismatch returns here, so the dereference of read below happens only when both hold a
    // point.
    QCOMPARE(read.has_value(), point.has_value());
    if (point)
        QVERIFY2(*read == *point, qPrintable(QString("%1 %2").arg(read->x).arg(read->y)));
}

QTEST_GUILESS_MAIN(TestPlanePoints)
#include "tst_planepoints.moc"
