#include "core/record/pointlist.h"

#include <QTest>

// Point lines as they are made from the value texts of a take.
class TestPointLine : public QObject {
    Q_OBJECT
  private slots:
    void makePointLine_data();
    void makePointLine();
};

void TestPointLine::makePointLine_data() {
    QTest::addColumn<QByteArrayList>("texts");
    QTest::addColumn<int>("axisCount");
    QTest::addColumn<QByteArray>("line");

    const QByteArrayList plain{"1.000", "-2.500", "3,25", "+4"};
    QTest::newRow("one axis, one field") << plain << 1 << QByteArray("1.000");
    QTest::newRow("two axes") << plain << 2 << QByteArray("1.000 -2.500");
    QTest::newRow("three axes") << plain << 3 << QByteArray("1.000 -2.500 3,25");
    QTest::newRow("four axes, three blanks") << plain << 4 << QByteArray("1.000 -2.500 3,25 +4");
    QTest::newRow("empty is 0") << QByteArrayList{"", "", "", ""} << 4 << QByteArray("0 0 0 0");
    QTest::newRow("N anywhere is 0")
        << QByteArrayList{"NaN", "1N", "ERR N", "5"} << 4 << QByteArray("0 0 0 5");
    QTest::newRow("W and v are 0")
        << QByteArrayList{"W", "12W", "ov", "-v1"} << 4 << QByteArray("0 0 0 0");
    QTest::newRow("lower n, w and upper V kept")
        << QByteArrayList{"n", "w1", "V2", "nwV"} << 4 << QByteArray("n w1 V2 nwV");
    QTest::newRow("texts kept byte for byte") << QByteArrayList{"  1 ", "\xb5m", "1e3", "-0,001"}
                                              << 4 << QByteArray("  1  \xb5m 1e3 -0,001");
    QTest::newRow("unused axes ignored, even when unusable")
        << QByteArrayList{"7", "", "N", "v"} << 1 << QByteArray("7");
}

void TestPointLine::makePointLine() {
    QFETCH(QByteArrayList, texts);
    QFETCH(int, axisCount);
    QFETCH(QByteArray, line);
    const AxisTexts values{texts[0], texts[1], texts[2], texts[3]};
    QCOMPARE(::makePointLine(values, axisCount), line);
}

QTEST_GUILESS_MAIN(TestPointLine)
#include "tst_pointline.moc"
