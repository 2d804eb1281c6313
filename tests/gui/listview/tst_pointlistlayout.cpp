/*
 * Checks the layout arithmetic by itself, with no window: each data row gives a list size, an axis
 * count and a note width, and one test function compares the computed layout with the expected
 * columns and page span. Margins and number cell are the same for all rows.
 */
#include "gui/listview/pointlistlayout.h"

#include <QTest>

// Where the numbered rows go in the list area.
class TestPointListLayout : public QObject {
    Q_OBJECT
  private slots:
    void layout_data();
    void layout();
};

void TestPointListLayout::layout_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("axisCount");
    QTest::addColumn<int>("noteWidth");
    QTest::addColumn<int>("columnWidth");
    QTest::addColumn<int>("shownNoteWidth");
    QTest::addColumn<int>("pageSpan");

    // Row height 14, number cell 30 wide: the axis columns share
    // right - 40 - noteWidth, with right = width - 10.
    QTest::newRow("four axes: quarters") << 650 << 400 << 4 << 0 << 150 << 0 << 27;
    // 600 pixels are shared: 600 / 3 = 200.
    QTest::newRow("three axes: thirds") << 650 << 400 << 3 << 0 << 200 << 0 << 27;
    QTest::newRow("two axes keep thirds") << 650 << 400 << 2 << 0 << 200 << 0 << 27;
    // One pixel more leaves 601 to share, and the division drops the remainder: 601 / 3 = 200.
    QTest::newRow("one axis keeps thirds") << 651 << 400 << 1 << 0 << 200 << 0 << 27;
    // 294 pixels below the top margin hold 21 rows, so the span is 20.
    QTest::newRow("rows that fit minus one") << 650 << 7 + 21 * 14 << 4 << 0 << 150 << 0 << 20;
    QTest::newRow("notes narrow the axis columns") << 650 << 400 << 4 << 60 << 135 << 60 << 27;
    // Notes take what one or two axes leave of the third column.
    QTest::newRow("notes beside two axes") << 650 << 400 << 2 << 60 << 180 << 240 << 27;
    // (640 - 40 - 60) / 3 = 180; the two unused columns add 360 to the 60.
    QTest::newRow("notes beside one axis") << 650 << 400 << 1 << 60 << 180 << 420 << 27;
    // 293 pixels hold only 20 whole rows.
    QTest::newRow("a row short of fitting") << 650 << 7 + 21 * 14 - 1 << 4 << 0 << 150 << 0 << 19;
}

void TestPointListLayout::layout() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, axisCount);
    QFETCH(int, noteWidth);
    QFETCH(int, columnWidth);
    QFETCH(int, shownNoteWidth);
    QFETCH(int, pageSpan);
    const PointListLayout l = layoutPointList(width, height, 14, 30, noteWidth, axisCount);
    QCOMPARE(l.left, 10);
    QCOMPARE(l.top, 7);
    QCOMPARE(l.right, width - 10);
    QCOMPARE(l.numberWidth, 30);
    QCOMPARE(l.columns, axisCount);
    QCOMPARE(l.noteWidth, shownNoteWidth);
    QCOMPARE(l.columnWidth, columnWidth);
    QCOMPARE(l.pageSpan, pageSpan);
}

QTEST_GUILESS_MAIN(TestPointListLayout)
#include "tst_pointlistlayout.moc"
