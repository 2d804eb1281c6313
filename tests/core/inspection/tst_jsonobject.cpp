/*
 * Pins down the exact text JsonObject builds and its answer on whether its numbers are finite. The
 * tests fill an object through add(), then compare text() byte for byte, closing newline included,
 * or ask allFinite(). The number table feeds one value per row to the same check.
 */
#include "core/inspection/jsonobject.h"

#include <QTest>

#include <clocale>
#include <limits>

// The JSON object the fit command prints: its members in order, its numbers.
class TestJsonObject : public QObject {
    Q_OBJECT
  private slots:
    void numbers_data();
    void numbers();
    void membersInOrder();
    void notFinite();
};

void TestJsonObject::numbers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("whole") << 1.0 << QByteArray("1");
    // Seventeen significant digits bring any double back unchanged, so 0.1 shows the digits of its
    // nearest binary value.
    QTest::newRow("0.1 to its last digit") << 0.1 << QByteArray("0.10000000000000001");
    QTest::newRow("two thirds") << 2.0 / 3.0 << QByteArray("0.66666666666666663");
    QTest::newRow("no trailing zeros") << 123456789.123 << QByteArray("123456789.123");
    // -0.0 == 0.0 holds, so a comparison of doubles would miss a lost sign; the text shows it.
    QTest::newRow("minus zero") << -0.0 << QByteArray("-0");
    QTest::newRow("small") << 1e-20 << QByteArray("9.9999999999999995e-21");
    QTest::newRow("large") << 1e17 << QByteArray("1e+17");
    QTest::newRow("smallest") << 5e-324 << QByteArray("4.9406564584124654e-324");
}

void TestJsonObject::numbers() {
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    // QCoreApplication sets the user's locale; one with a decimal comma must not reach the numbers.
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    JsonObject json;
    json.add("v", value);
    // Reset before the checks: a failing QCOMPARE returns at once and would leave the German
    // locale to later rows.
    std::setlocale(LC_NUMERIC, "C");
    QCOMPARE(json.text(), "{\"v\":" + text + "}\n");
    QVERIFY(json.allFinite());
    if (!german)
        qInfo("no German locale here: the decimal point was checked in the C locale only");
}

void TestJsonObject::membersInOrder() {
    JsonObject json;
    json.add("feature", "circle");
    json.add("points", qsizetype(1000000));
    json.add("center", Vec2{-2.5, 0.1});
    json.add("radius", 3.0);
    QCOMPARE(json.text(), QByteArray("{\"feature\":\"circle\",\"points\":1000000,"
                                     "\"center\":[-2.5,0.10000000000000001],\"radius\":3}\n"));
}

void TestJsonObject::notFinite() {
    for (double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        JsonObject json;
        json.add("radius", 3.0);
        // The bad number hides in the second half of a pair, and the finite member added after it
        // must not clear the flag.
        json.add("center", Vec2{1.0, bad});
        json.add("form", 0.5);
        QVERIFY(!json.allFinite());
    }
}

QTEST_GUILESS_MAIN(TestJsonObject)
#include "tst_jsonobject.moc"
