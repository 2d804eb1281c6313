/*
 * Checks the three free functions that a point passes through between its value texts and the
 * screen: one joins the texts into a line, one computes the list's geometry from plain numbers,
 * one turns bytes into text. Each is driven by a table of inputs and expected results, and the
 * decoder is also compared byte by byte with Qt's own codec. Row height and number width are
 * handed in as constants, so no font or window is involved.
 */
#include "core/record/pointlist.h"
#include "gui/common/windows1252.h"
#include "gui/listview/pointlistlayout.h"

#include <QStringDecoder>
#include <QTest>

// Point lines as they are made from value texts, and as the list splits and
// lays them out for drawing.
class TestPointLine : public QObject {
    Q_OBJECT
private slots:
    void makePointLine_data();
    void makePointLine();
    void layout_data();
    void layout();
    void decodeWindows1252_data();
    void decodeWindows1252();
    void decodeWindows1252MatchesTheCodec();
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
    // A capital N, a capital W or a small v at any place makes the whole text unusable, so "1N"
    // becomes 0 and not 1. The match is case-sensitive, as the row with n, w1 and V2 shows.
    QTest::newRow("N anywhere is 0") << QByteArrayList{"NaN", "1N", "ERR N", "5"} << 4
                                     << QByteArray("0 0 0 5");
    QTest::newRow("W and v are 0") << QByteArrayList{"W", "12W", "ov", "-v1"} << 4
                                   << QByteArray("0 0 0 0");
    QTest::newRow("lower n, w and upper V kept")
        << QByteArrayList{"n", "w1", "V2", "nwV"} << 4 << QByteArray("n w1 V2 nwV");
    QTest::newRow("texts kept byte for byte")
        << QByteArrayList{"  1 ", "\xb5m", "1e3", "-0,001"} << 4
        << QByteArray("  1  \xb5m 1e3 -0,001");
    QTest::newRow("unused axes ignored, even when unusable")
        << QByteArrayList{"7", "", "N", "v"} << 1 << QByteArray("7");
}

void TestPointLine::makePointLine() {
    QFETCH(QByteArrayList, texts);
    QFETCH(int, axisCount);
    QFETCH(QByteArray, line);
    const AxisTexts values{texts[0], texts[1], texts[2], texts[3]};
    // The leading :: is needed because the test slot of the same name hides the function under
    // test.
    QCOMPARE(::makePointLine(values, axisCount), line);
}

void TestPointLine::layout_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("axisCount");
    QTest::addColumn<int>("columnWidth");
    QTest::addColumn<int>("pageSpan");

    // Row height 14, number cell 30 wide: the axis columns share
    // right - 40, with right = width - 10.
    QTest::newRow("four axes: quarters") << 650 << 400 << 4 << 150 << 27;
    QTest::newRow("three axes: thirds") << 650 << 400 << 3 << 200 << 27;
    QTest::newRow("two axes keep thirds") << 650 << 400 << 2 << 200 << 27;
    // Width 651 gives right = 641, and 601 / 3 is cut to 200: the odd pixel is dropped.
    QTest::newRow("one axis keeps thirds") << 651 << 400 << 1 << 200 << 27;
    // The first row starts at 7, so a height of 301 leaves 294 pixels, exactly 21 rows of 14, and
    // pageSpan is 20. One pixel less leaves 20 full rows and gives 19.
    QTest::newRow("rows that fit minus one") << 650 << 7 + 21 * 14 << 4 << 150 << 20;
    QTest::newRow("a row short of fitting") << 650 << 7 + 21 * 14 - 1 << 4 << 150 << 19;
}

void TestPointLine::layout() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, axisCount);
    QFETCH(int, columnWidth);
    QFETCH(int, pageSpan);
    const PointListLayout l = layoutPointList(width, height, 14, 30, axisCount);
    QCOMPARE(l.left, 10);
    QCOMPARE(l.top, 7);
    QCOMPARE(l.right, width - 10);
    QCOMPARE(l.numberWidth, 30);
    QCOMPARE(l.columns, axisCount);
    QCOMPARE(l.columnWidth, columnWidth);
    QCOMPARE(l.pageSpan, pageSpan);
}

void TestPointLine::decodeWindows1252_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("ASCII") << QByteArray("-12.5 mm") << QStringLiteral("-12.5 mm");
    QTest::newRow("Latin-1 range") << QByteArray("\xb5m \xb0 \xe4\xf6\xfc\xdf")
                                   << QStringLiteral("µm ° äöüß");
    QTest::newRow("euro and quotes") << QByteArray("\x80\x84\x93\x94\x99")
                                     << QStringLiteral("€„“”™");
    // Windows-1252 assigns no character to these five bytes. They must come out as the code points
    // of the same number, not as a replacement character.
    QTest::newRow("undefined bytes") << QByteArray("\x81\x8d\x8f\x90\x9d")
                                     << QStringLiteral("\u0081\u008d\u008f\u0090\u009d");
    // The literal is split so that \0 and the 2 are not read as one octal escape, and the length 3
    // is given because the array would otherwise end at the NUL.
    QTest::newRow("NUL kept") << QByteArray("1\0" "2", 3) << QString(QStringLiteral("1") + QChar(0) + "2");
}

void TestPointLine::decodeWindows1252() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(::decodeWindows1252(bytes), text);
}

void TestPointLine::decodeWindows1252MatchesTheCodec() {
    QStringDecoder codec("windows-1252");
    if (!codec.isValid())
        QSKIP("This Qt has no windows-1252 codec to compare with");
    // The view stops before the literal's closing NUL and holds five bytes, so byte 0 is still
    // compared below.
    const QByteArrayView undefined("\x81\x8d\x8f\x90\x9d");
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        if (undefined.contains(byte))
            continue;
        const QByteArray one(1, byte);
        QCOMPARE(::decodeWindows1252(one), QString(codec(one)));
    }
}

QTEST_GUILESS_MAIN(TestPointLine)
#include "tst_pointline.moc"
