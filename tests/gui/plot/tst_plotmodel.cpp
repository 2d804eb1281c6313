#include "gui/plot/plotmodel.h"

#include <QTest>

Q_DECLARE_METATYPE(AxisPair)

// What the plot takes from a point list: the values, the pairs of axes
// offered, and the points it leaves out.
class TestPlotModel : public QObject {
    Q_OBJECT
  private slots:
    void offeredPairs_data();
    void offeredPairs();
    void axisCountFallsBack_data();
    void axisCountFallsBack();
    void leftOut_data();
    void leftOut();
    void followsTheList();
    void valuesAsMeasured();
};

namespace {

const AxisPair byNumber{PointNumberAxis, AxisX};
const AxisPair xy{AxisX, AxisY}, xz{AxisX, AxisZ}, xw{AxisX, AxisW};
const AxisPair yz{AxisY, AxisZ}, yw{AxisY, AxisW}, zw{AxisZ, AxisW};

QStringList names(const QList<AxisPair>& pairs) {
    QStringList result;
    for (const AxisPair pair : pairs)
        result << pairName(pair, Language::English);
    return result;
}

} // namespace

void TestPlotModel::offeredPairs_data() {
    QTest::addColumn<int>("axisCount");
    QTest::addColumn<QStringList>("pairs");

    QTest::newRow("one axis: X by point number") << 1 << QStringList{"X against point number"};
    QTest::newRow("two") << 2 << QStringList{"X-Y"};
    QTest::newRow("three") << 3 << QStringList{"X-Y", "X-Z", "Y-Z"};
    QTest::newRow("four") << 4 << QStringList{"X-Y", "X-Z", "X-W", "Y-Z", "Y-W", "Z-W"};
    QTest::newRow("below one counts as one") << 0 << QStringList{"X against point number"};
    QTest::newRow("above four counts as four")
        << 5 << QStringList{"X-Y", "X-Z", "X-W", "Y-Z", "Y-W", "Z-W"};
}

void TestPlotModel::offeredPairs() {
    QFETCH(int, axisCount);
    QFETCH(QStringList, pairs);
    QCOMPARE(names(::offeredPairs(axisCount)), pairs);
    PlotModel model;
    model.setAxisCount(axisCount);
    QCOMPARE(names(model.pairs()), pairs);
    QCOMPARE(pairName(model.pair(), Language::English), pairs.first());
}

void TestPlotModel::axisCountFallsBack_data() {
    QTest::addColumn<int>("countBefore");
    QTest::addColumn<AxisPair>("chosen");
    QTest::addColumn<int>("countAfter");
    QTest::addColumn<AxisPair>("shown");

    QTest::newRow("Z-W kept with four") << 4 << zw << 4 << zw;
    QTest::newRow("X-Z kept down to three") << 4 << xz << 3 << xz;
    QTest::newRow("Y-W gone with three") << 4 << yw << 3 << xy;
    QTest::newRow("Y-Z gone with two") << 3 << yz << 2 << xy;
    QTest::newRow("X-Y gone with one") << 2 << xy << 1 << byNumber;
    QTest::newRow("X by number gone with two") << 1 << byNumber << 2 << xy;
    QTest::newRow("X-W kept going up") << 4 << xw << 4 << xw;
}

void TestPlotModel::axisCountFallsBack() {
    QFETCH(int, countBefore);
    QFETCH(AxisPair, chosen);
    QFETCH(int, countAfter);
    QFETCH(AxisPair, shown);
    PlotModel model;
    model.setAxisCount(countBefore);
    QVERIFY(model.setPair(chosen));
    model.setAxisCount(countAfter);
    QCOMPARE(model.pair(), shown);
    QVERIFY(model.pairs().contains(model.pair()));
}

void TestPlotModel::leftOut_data() {
    QTest::addColumn<PointList>("points");
    QTest::addColumn<int>("axisCount");
    QTest::addColumn<AxisPair>("pair");
    QTest::addColumn<int>("leftOut");

    const PointList mixed{"1.0 2.0 N 4", "1,5 ERR 3 4", "0 0 0 0",      "W 1 2 3",
                          "2 3 4 \xb5",  "-1 -2 -3 -4", "1e2 2E-1 3 W", ""};
    // The empty line has no value on any axis.
    QTest::newRow("X-Y") << mixed << 4 << xy << 3;               // ERR, W, the empty line
    QTest::newRow("X-Z") << mixed << 4 << xz << 3;               // N, W, the empty line
    QTest::newRow("Z-W") << mixed << 4 << zw << 4;               // N, the micro sign, W, empty
    QTest::newRow("X by number") << mixed << 1 << byNumber << 2; // W, the empty line
    QTest::newRow("none") << PointList{"1 2", "3,5 -4", "0 0"} << 2 << xy << 0;
    QTest::newRow("all") << PointList{"N N", "W 1", "1 ERR"} << 2 << xy << 3;
}

void TestPlotModel::leftOut() {
    QFETCH(PointList, points);
    QFETCH(int, axisCount);
    QFETCH(AxisPair, pair);
    QFETCH(int, leftOut);
    PlotModel model;
    model.setAxisCount(axisCount);
    QVERIFY(model.setPair(pair));
    model.setPoints(&points);
    QCOMPARE(model.size(), points.size());
    QCOMPARE(model.leftOut(), qsizetype(leftOut));
    qsizetype shown = 0;
    for (qsizetype i = 0; i < model.size(); ++i)
        shown += model.position(i).has_value();
    QCOMPARE(shown, points.size() - leftOut);
}

void TestPlotModel::followsTheList() {
    // Values added and removed one at a time agree with reading the list anew.
    PointList points{"1 2 3", "N 2 3"};
    PlotModel model;
    model.setAxisCount(3);
    model.setPoints(&points);
    QCOMPARE(model.leftOut(), 1);
    for (const char* line : {"4 W 6", "7 8 9", "ERR 1 1"})
        points.append(line);
    model.readAdded();
    QCOMPARE(model.size(), 5);
    QCOMPARE(model.leftOut(), 3);
    QCOMPARE(model.position(3), std::optional(QPointF(7, 8)));
    points.removeLast();
    model.dropRemoved();
    QCOMPARE(model.leftOut(), 2);
    QVERIFY(model.setPair(xz));
    QCOMPARE(model.leftOut(), 1); // only the N on X
    points.removeLast();
    points.removeLast();
    model.dropRemoved();
    QCOMPARE(model.leftOut(), 1);
    QCOMPARE(model.size(), 2);

    // A list larger than a block of values, emptied point by point.
    points.clear();
    for (int i = 0; i < 40000; ++i)
        points.append(QByteArray::number(i) + (i % 10 == 0 ? " N" : " 1"));
    model.setPair(xy);
    model.reread();
    QCOMPARE(model.leftOut(), 4000);
    QCOMPARE(model.position(39999), std::optional(QPointF(39999, 1)));
    while (!points.isEmpty()) {
        points.removeLast();
        model.dropRemoved();
    }
    QCOMPARE(model.size(), 0);
    QCOMPARE(model.leftOut(), 0);
    points.append("5 6");
    model.readAdded();
    QCOMPARE(model.position(0), std::optional(QPointF(5, 6)));
}

void TestPlotModel::valuesAsMeasured() {
    // A field the line lacks has no value, though the list shows 0 for it: the
    // point is left out, as the measurements leave it out. A word too long for
    // the list is read as they read it.
    const QByteArray longWord(40, '1');
    PointList points{"  7.5\t-2,5  ", "3", "", "1 " + longWord + " 3"};
    PlotModel model;
    model.setAxisCount(3);
    model.setPoints(&points);
    QCOMPARE(model.position(0), std::optional(QPointF(7.5, -2.5)));
    QCOMPARE(model.position(1), std::nullopt);
    QCOMPARE(model.position(2), std::nullopt);
    QCOMPARE(model.position(3),
             std::optional(QPointF(1, 1111111111111111111111111111111111111111.0)));
    QCOMPARE(model.values().value(3, AxisZ), 3.0);
    QCOMPARE(model.values().value(2, PointNumberAxis), 3.0);
    QCOMPARE(model.leftOut(), 2);
}

QTEST_GUILESS_MAIN(TestPlotModel)
#include "tst_plotmodel.moc"
