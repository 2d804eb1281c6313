#include "core/record/pointvalue.h"

#include <QTest>

#include <charconv>
#include <clocale>
#include <cmath>
#include <optional>
#include <random>
#include <string>

Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(PointLineValues)

// Numbers read from point fields and readout texts, for drawing.
class TestPointValue : public QObject {
    Q_OBJECT
  private slots:
    void pointField_data();
    void pointField();
    void plainDecimalsAreTheNearestDouble();
    void readout_data();
    void readout();
    void decimalPointUnderAGermanLocale();
    void pointLine_data();
    void pointLine();
};

namespace {

const std::optional<double> none;

void compareValues(const std::optional<double>& actual, const std::optional<double>& expected) {
    QCOMPARE(actual.has_value(), expected.has_value());
    if (expected)
        QCOMPARE(*actual, *expected);
}

} // namespace

void TestPointValue::pointField_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<std::optional<double>>("value");

    QTest::newRow("decimal point") << QByteArray("12.345") << std::optional(12.345);
    QTest::newRow("decimal comma") << QByteArray("12,345") << std::optional(12.345);
    QTest::newRow("minus") << QByteArray("-0.5") << std::optional(-0.5);
    QTest::newRow("plus") << QByteArray("+3,25") << std::optional(3.25);
    QTest::newRow("whole number") << QByteArray("250") << std::optional(250.0);
    QTest::newRow("unread field 0") << QByteArray("0") << std::optional(0.0);
    QTest::newRow("no digits before the mark") << QByteArray(",5") << std::optional(0.5);
    QTest::newRow("no digits after the mark") << QByteArray("-7.") << std::optional(-7.0);
    QTest::newRow("exponent") << QByteArray("1.5e3") << std::optional(1500.0);
    QTest::newRow("exponent with sign, comma") << QByteArray("-2,5E-2") << std::optional(-0.025);
    QTest::newRow("long decimals")
        << QByteArray("0.1234567890123") << std::optional(0.1234567890123);

    QTest::newRow("empty") << QByteArray() << none;
    QTest::newRow("N") << QByteArray("N") << none;
    QTest::newRow("W") << QByteArray("W") << none;
    QTest::newRow("ERR") << QByteArray("ERR") << none;
    QTest::newRow("sign alone") << QByteArray("-") << none;
    QTest::newRow("mark alone") << QByteArray(".") << none;
    QTest::newRow("two marks") << QByteArray("1,234.5") << none;
    QTest::newRow("two signs") << QByteArray("--1") << none;
    QTest::newRow("exponent without digits") << QByteArray("1e") << none;
    QTest::newRow("exponent alone") << QByteArray("e5") << none;
    QTest::newRow("unit after the number") << QByteArray("1.5mm") << none;
    QTest::newRow("blank inside") << QByteArray("1 5") << none;
    QTest::newRow("inf") << QByteArray("inf") << none;
    QTest::newRow("nan") << QByteArray("nan") << none;
    QTest::newRow("hex") << QByteArray("0x1A") << none;
    QTest::newRow("beyond a double") << QByteArray("1e999") << none;
    QTest::newRow("micro sign") << QByteArray("5\xb5") << none;
    QTest::newRow("byte 0xff first") << QByteArray("\xff"
                                                   "1")
                                     << none;
    QTest::newRow("non-breaking space") << QByteArray("\xa0"
                                                      "1.0")
                                        << none;
    QTest::newRow("superscript two") << QByteArray("1\xb2") << none;
    QTest::newRow("NUL inside") << QByteArray("1\0"
                                              "2",
                                              3)
                                << none;
}

void TestPointValue::pointField() {
    QFETCH(QByteArray, field);
    QFETCH(std::optional<double>, value);
    compareValues(pointFieldValue(field), value);
}

// Decimals of every length up to 17 digits, with the mark anywhere: each
// reads as the double from_chars makes of it, to the last bit.
void TestPointValue::plainDecimalsAreTheNearestDouble() {
    std::mt19937_64 random(12345);
    for (int n = 0; n < 200000; ++n) {
        const int length = 1 + int(random() % 17);
        const int mark = int(random() % (length + 1)); // digits before the mark
        std::string text = random() % 2 ? "-" : "";
        for (int k = 0; k < length; ++k)
            text += k == mark ? "." + std::string(1, char('0' + random() % 10))
                              : std::string(1, char('0' + random() % 10));
        if (mark == length)
            text += '.';
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        const std::optional<double> value = pointFieldValue(QByteArrayView(text));
        QVERIFY2(value && std::signbit(*value) == std::signbit(expected) && *value == expected,
                 text.c_str());
    }
}

void TestPointValue::readout_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<double>>("value");

    QTest::newRow("blanked columns") << QByteArray("   -12.345  ") << std::optional(-12.345);
    QTest::newRow("decimal comma") << QByteArray("   12,5  ") << std::optional(12.5);
    QTest::newRow("'+' marker stays in column 0") << QByteArray("+  4.000  ") << std::optional(4.0);
    QTest::newRow("value after a word joined to the axis")
        << QByteArray("  12.3 5  ") << std::optional(5.0);
    QTest::newRow("more words after the value") << QByteArray("   7.5 mm  ") << std::optional(7.5);
    QTest::newRow("blank display") << QByteArray("  ") << none;
    QTest::newRow("empty") << QByteArray() << none;
    QTest::newRow("one byte") << QByteArray("5") << none;
    QTest::newRow("error word") << QByteArray("   ERR  ") << none;
    QTest::newRow("overrange") << QByteArray("   -------  ") << none;
}

void TestPointValue::readout() {
    QFETCH(QByteArray, text);
    QFETCH(std::optional<double>, value);
    compareValues(readoutValue(text), value);
}

// The program leaves the process locale as the application sets it from the
// user's environment; a locale with a decimal comma must not reach the numbers.
void TestPointValue::decimalPointUnderAGermanLocale() {
    const QByteArray saved = std::setlocale(LC_ALL, nullptr);
    QVERIFY2(std::setlocale(LC_ALL, "de_DE.UTF-8"), "the de_DE.UTF-8 locale is not installed");
    const std::optional<double> field = pointFieldValue("2.25");
    const std::optional<double> readout = readoutValue("   -12.345  ");
    const std::optional<double> comma = pointFieldValue("2,25");
    std::setlocale(LC_ALL, saved.constData());
    QCOMPARE(field, std::optional(2.25));
    QCOMPARE(readout, std::optional(-12.345));
    QCOMPARE(comma, std::optional(2.25));
}

// The values the plot and the measurements take from a point line.
void TestPointValue::pointLine_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<PointLineValues>("values");

    QTest::newRow("four fields") << QByteArray("1.5 \t-2,25 \t3 \t4e1")
                                 << PointLineValues{1.5, -2.25, 3.0, 40.0};
    QTest::newRow("missing fields are 0")
        << QByteArray("7.5 \t8") << PointLineValues{7.5, 8.0, 0.0, 0.0};
    QTest::newRow("empty line") << QByteArray() << PointLineValues{0.0, 0.0, 0.0, 0.0};
    QTest::newRow("a word is no number")
        << QByteArray("1 ERR 3") << PointLineValues{1.0, none, 3.0, 0.0};
    QTest::newRow("a fifth field is not read")
        << QByteArray("1 2 3 4 x") << PointLineValues{1.0, 2.0, 3.0, 4.0};
    // As the list shows it: a word too long to show ends the line's words.
    QTest::newRow("overlong word")
        << (QByteArray("1 ") + QByteArray(40, '2') + " 3") << PointLineValues{1.0, 0.0, 0.0, 0.0};
}

void TestPointValue::pointLine() {
    QFETCH(QByteArray, line);
    QFETCH(PointLineValues, values);
    const PointLineValues read = pointLineValues(line);
    for (int axis = 0; axis < AxisCount; ++axis)
        compareValues(read[axis], values[axis]);
}

QTEST_GUILESS_MAIN(TestPointValue)
#include "tst_pointvalue.moc"
