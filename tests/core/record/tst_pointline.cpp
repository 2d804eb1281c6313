/*
 * Checks how the texts of four axes become one point line, which texts count as numbers, and which
 * axes are reported as unreadable. Each slot ending in _data fills a table, and the slot of the
 * same name without the ending runs once per row and compares the free function's result with the
 * expected cell. The last slot checks its few cases directly.
 */
#include "core/record/pointlist.h"

#include <QTest>

// Point lines as they are made from the value texts of a take.
class TestPointLine : public QObject {
    Q_OBJECT
  private slots:
    void makePointLine_data();
    void makePointLine();
    void isNumberText_data();
    void isNumberText();
    void unreadableAxes();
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
    // One capital N is enough, even beside digits: "1N" gives 0, while the plain "5" next to it
    // stays.
    QTest::newRow("N anywhere is 0")
        << QByteArrayList{"NaN", "1N", "ERR N", "5"} << 4 << QByteArray("0 0 0 5");
    QTest::newRow("W and v are 0")
        << QByteArrayList{"W", "12W", "ov", "-v1"} << 4 << QByteArray("0 0 0 0");
    QTest::newRow("lower n, w and upper V are no numbers: 0")
        << QByteArrayList{"n", "w1", "V2", "nwV"} << 4 << QByteArray("0 0 0 0");
    // Blanks inside a text survive: "  1 " brings its own trailing blank and the separator adds
    // another, hence two before "+.5".
    QTest::newRow("numbers kept byte for byte")
        << QByteArrayList{"  1 ", "+.5", "12.", "-0,001"} << 4 << QByteArray("  1  +.5 12. -0,001");
    QTest::newRow("other texts are 0")
        << QByteArrayList{"\xb5m", "1e3", "2.2.1", "\x01\x7f"} << 4 << QByteArray("0 0 0 0");
    QTest::newRow("unused axes ignored, even when unusable")
        << QByteArrayList{"7", "", "N", "v"} << 1 << QByteArray("7");
}

void TestPointLine::makePointLine() {
    QFETCH(QByteArrayList, texts);
    QFETCH(int, axisCount);
    QFETCH(QByteArray, line);
    // All four texts are indexed whatever axisCount says, so every row must supply four.
    const AxisTexts values{texts[0], texts[1], texts[2], texts[3]};
    // The leading :: reaches the free function, which the slot of the same name hides.
    QCOMPARE(::makePointLine(values, axisCount), line);
}

void TestPointLine::isNumberText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("number");
    const QByteArrayList numbers{"0", "-12.345", "+4", "3,25", " 1 ", "- 1", ".5", "5."};
    for (const QByteArray& text : numbers)
        QTest::newRow(text.constData()) << text << true;
    const QByteArrayList others{"",    "-",   ".",   "1.2.3", "1,2.3", "1e3", "12a", "\xb5",
                                "1 2", "+-1", "1\t", "inf",   "0x1",   "1-",  "\x00"};
    // Row names are percent-encoded because some of these texts hold control or non-ASCII bytes.
    for (const QByteArray& text : others)
        QTest::newRow(text.toPercentEncoding().constData()) << text << false;
}

void TestPointLine::isNumberText() {
    QFETCH(QByteArray, text);
    QFETCH(bool, number);
    QCOMPARE(::isNumberText(text), number);
}

// Status texts are no fault: only the axes in use whose text is neither
// a number nor a status text are named.
void TestPointLine::unreadableAxes() {
    const AxisTexts values{"1.5", "2x", "N", "\x07"};
    // The inner parentheses keep the comma in the braces from splitting the macro's arguments.
    // Index 2 is absent because "N" is a status text.
    QCOMPARE(::unreadableAxes(values, 4), (QList<int>{1, 3}));
    QCOMPARE(::unreadableAxes(values, 2), QList<int>{1});
    QCOMPARE(::unreadableAxes(values, 1), QList<int>{});
}

QTEST_GUILESS_MAIN(TestPointLine)
#include "tst_pointline.moc"
