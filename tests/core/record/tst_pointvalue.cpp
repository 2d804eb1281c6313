/*
 * Checks how bytes turn into doubles at three levels: a single field, a readout text with its
 * leading columns, and a whole point line split into axes. Most slots take their rows from a _data
 * slot of the same name, and optional results go through one shared compare helper. Two slots work
 * without a table: one compares many generated decimals with std::from_chars, the other switches
 * the process locale for a moment. An empty optional stands for "no number" throughout, so it is
 * never confused with a real 0.
 */
#include "core/record/pointvalue.h"

#include <QTest>

#include <charconv>
#include <clocale>
#include <cmath>
#include <optional>
#include <random>
#include <string>

// QTest stores table cells by their meta-type, so the types used as columns are made known to it
// here.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(PointLineValues)

// Numbers read from point fields and readout texts, for drawing and measuring.
class TestPointValue : public QObject {
    Q_OBJECT
  private slots:
    void pointField_data();
    void pointField();
    void plainDecimalsAreTheNearestDouble();
    void beyondDoubles_data();
    void beyondDoubles();
    void readout_data();
    void readout();
    void decimalPointUnderAGermanLocale();
    void pointLine_data();
    void pointLine();
};

namespace {

// A typed empty optional: cells must have exactly the column's type, which std::nullopt has not.
const std::optional<double> none;

// QCOMPARE returns from this helper on a mismatch, so the values are dereferenced only when both
// exist. It does not end the calling slot, which goes on with its next statement.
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
    // The literal needs its decimal point: std::optional(250) would be an optional of int and not
    // match the column.
    QTest::newRow("whole number") << QByteArray("250") << std::optional(250.0);
    QTest::newRow("unread field 0") << QByteArray("0") << std::optional(0.0);
    QTest::newRow("no digits before the mark") << QByteArray(",5") << std::optional(0.5);
    QTest::newRow("no digits after the mark") << QByteArray("-7.") << std::optional(-7.0);
    QTest::newRow("exponent") << QByteArray("1.5e3") << std::optional(1500.0);
    QTest::newRow("exponent with sign, comma") << QByteArray("-2,5E-2") << std::optional(-0.025);
    QTest::newRow("long decimals")
        << QByteArray("0.1234567890123") << std::optional(0.1234567890123);
    // Any number of digits, to the nearest double: the compiler rounds the literals.
    QTest::newRow("40 digits") << QByteArray("1234567890123456789012345678901234567890")
                               << std::optional(1234567890123456789012345678901234567890.0);
    QTest::newRow("40 digits, decimal comma")
        << QByteArray("-0,1234567890123456789012345678901234567891")
        << std::optional(-0.1234567890123456789012345678901234567891);
    // 2^53 + 1 lies halfway between two doubles; a digit far behind decides.
    QTest::newRow("halfway, decided at the 40th digit")
        << QByteArray("9007199254740993.000000000000000000000001")
        << std::optional(9007199254740994.0);
    // With only zeros behind it the tie is exact, and rounding to even gives 2^53 =
    // 9007199254740992.
    QTest::newRow("halfway, to even") << QByteArray("9007199254740993.0000000000000000000000")
                                      << std::optional(9007199254740992.0);
    QTest::newRow("largest double")
        << QByteArray("1.7976931348623157e308") << std::optional(1.7976931348623157e308);
    // The text stands for 1e-401. Too small still reads as a number, namely 0, whereas too large
    // has no value at all.
    QTest::newRow("below the doubles: nearest is 0")
        << (QByteArray("0.") + QByteArray(400, '0') + "1") << std::optional(0.0);
    QTest::newRow("exponent below the doubles") << QByteArray("-5e-999") << std::optional(-0.0);

    QTest::newRow("empty") << QByteArray() << none;
    QTest::newRow("N") << QByteArray("N") << none;
    QTest::newRow("W") << QByteArray("W") << none;
    QTest::newRow("ERR") << QByteArray("ERR") << none;
    QTest::newRow("sign alone") << QByteArray("-") << none;
    QTest::newRow("mark alone") << QByteArray(".") << none;
    // The comma is a decimal mark and no thousands separator, so a point after it makes a second
    // mark.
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
    QTest::newRow("310 digits") << (QByteArray("1") + QByteArray(309, '0')) << none;
    QTest::newRow("micro sign") << QByteArray("5\xb5") << none;
    // The literal is split because a hex escape takes every hex digit that follows, so "\xff1"
    // would be a single escape.
    QTest::newRow("byte 0xff first") << QByteArray("\xff"
                                                   "1")
                                     << none;
    QTest::newRow("non-breaking space") << QByteArray("\xa0"
                                                      "1.0")
                                        << none;
    QTest::newRow("superscript two") << QByteArray("1\xb2") << none;
    // The length 3 is passed because the constructor would otherwise stop at the NUL. The split
    // keeps "\0" and "2" from joining into the octal escape \02.
    QTest::newRow("NUL inside") << QByteArray("1\0"
                                              "2",
                                              3)
                                << none;
}

void TestPointValue::pointField() {
    QFETCH(QByteArray, field);
    QFETCH(std::optional<double>, value);
    const std::optional<double> read = pointFieldValue(field);
    compareValues(read, value);
    // -0.0 equals 0.0 in a comparison, so the sign is checked on its own; "-5e-999" must come back
    // as negative zero.
    if (read)
        QCOMPARE(std::signbit(*read), std::signbit(*value));
}

// Decimals of every length up to 24 digits, with the mark anywhere: each
// reads as the double from_chars makes of it, to the last bit, on both sides
// of the 15 digits that are read without it.
void TestPointValue::plainDecimalsAreTheNearestDouble() {
    // The fixed seed gives the same texts in every run, so a failure can be repeated.
    std::mt19937_64 random(12345);
    for (int n = 0; n < 200000; ++n) {
        const int length = 1 + int(random() % 24);
        // The + 1 lets the mark also fall behind the last digit. With length 3, mark 0 gives
        // ".ddd", mark 1 gives "d.dd", and mark 3 gives "ddd.", whose point is added after the
        // loop.
        const int mark = int(random() % (length + 1)); // digits before the mark
        // A plus sign is never made, because from_chars does not accept one.
        std::string text = random() % 2 ? "-" : "";
        for (int k = 0; k < length; ++k)
            text += k == mark ? "." + std::string(1, char('0' + random() % 10))
                              : std::string(1, char('0' + random() % 10));
        if (mark == length)
            text += '.';
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        const std::optional<double> value = pointFieldValue(QByteArrayView(text));
        // Plain == asks for the very same double, where QCOMPARE would accept a close one. The
        // sign bit is compared too, for texts such as "-0.0".
        QVERIFY2(value && std::signbit(*value) == std::signbit(expected) && *value == expected,
                 text.c_str());
    }
}

// A number beyond the range of doubles is told from a word that is no number.
void TestPointValue::beyondDoubles_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<bool>("beyond");

    // A 1 with 309 zeros is 1e309, above the largest double of about 1.798e308. The row with 309
    // digits further down is 1e308 and still fits.
    QTest::newRow("310 digits") << (QByteArray("1") + QByteArray(309, '0')) << true;
    QTest::newRow("310 digits, negative, decimals")
        << (QByteArray("-9") + QByteArray(309, '9') + ",5") << true;
    QTest::newRow("exponent") << QByteArray("1e999") << true;
    // The exponent itself overflows an integer type here, yet the answer must still follow its
    // sign: beyond for a positive one, not beyond for the negative one below.
    QTest::newRow("exponent far beyond a long") << QByteArray("1e99999999999999999999999") << true;
    QTest::newRow("309 digits") << (QByteArray("1") + QByteArray(308, '0')) << false;
    QTest::newRow("below the doubles") << QByteArray("1e-999") << false;
    QTest::newRow("tiny exponent far beyond a long")
        << QByteArray("1e-99999999999999999999999") << false;
    QTest::newRow("no number") << QByteArray("---") << false;
    QTest::newRow("inf") << QByteArray("inf") << false;
}

void TestPointValue::beyondDoubles() {
    QFETCH(QByteArray, field);
    QFETCH(bool, beyond);
    QCOMPARE(isBeyondDoubles(field), beyond);
    // Only the true rows say something about the value. Among the false ones, "1e-999" reads as a
    // number and "---" does not.
    if (beyond)
        QVERIFY(!pointFieldValue(field));
}

void TestPointValue::readout_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<double>>("value");

    // The value starts at column 3, behind the blanked leading columns.
    QTest::newRow("blanked columns") << QByteArray("   -12.345  ") << std::optional(-12.345);
    QTest::newRow("decimal comma") << QByteArray("   12,5  ") << std::optional(12.5);
    QTest::newRow("'+' marker stays in column 0") << QByteArray("+  4.000  ") << std::optional(4.0);
    // Here "12.3" starts already at column 2, so it counts as part of the axis name and the next
    // word, 5, is the value.
    QTest::newRow("value after a word joined to the axis")
        << QByteArray("  12.3 5  ") << std::optional(5.0);
    QTest::newRow("more words after the value") << QByteArray("   7.5 mm  ") << std::optional(7.5);
    QTest::newRow("blank display") << QByteArray("  ") << none;
    QTest::newRow("empty") << QByteArray() << none;
    // A lone digit is no value: it sits in column 0, where other rows have a blank or the '+'
    // marker.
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
    // A null locale only asks for the current one. The name is copied because a later setlocale
    // call may overwrite the returned string.
    const QByteArray saved = std::setlocale(LC_ALL, nullptr);
    QVERIFY2(std::setlocale(LC_ALL, "de_DE.UTF-8"), "the de_DE.UTF-8 locale is not installed");
    const std::optional<double> field = pointFieldValue("2.25");
    const std::optional<double> readout = readoutValue("   -12.345  ");
    const std::optional<double> comma = pointFieldValue("2,25");
    // The locale is put back before the comparisons, since a failing QCOMPARE leaves the slot at
    // once and the following tests would run under the German one.
    std::setlocale(LC_ALL, saved.constData());
    QCOMPARE(field, std::optional(2.25));
    QCOMPARE(readout, std::optional(-12.345));
    QCOMPARE(comma, std::optional(2.25));
}

// The values the plot and the measurements take from a point line.
void TestPointValue::pointLine_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<unsigned>("axes");
    QTest::addColumn<PointLineValues>("values");

    // Fields may be parted by blanks and tabs mixed, and each field may use its own decimal mark
    // or an exponent.
    QTest::newRow("four fields") << QByteArray("1.5 \t-2,25 \t3 \t4e1") << allAxes
                                 << PointLineValues{1.5, -2.25, 3.0, 40.0};
    QTest::newRow("missing fields have no value")
        << QByteArray("7.5 \t8") << allAxes << PointLineValues{7.5, 8.0, none, none};
    QTest::newRow("empty line") << QByteArray() << allAxes << PointLineValues{};
    QTest::newRow("blanks only") << QByteArray(" \t ") << allAxes << PointLineValues{};
    // A word that is no number still takes up its place, so the 3 stays with the third axis
    // instead of moving up.
    QTest::newRow("a word is no number")
        << QByteArray("1 ERR 3") << allAxes << PointLineValues{1.0, none, 3.0, none};
    QTest::newRow("a fifth field is not read")
        << QByteArray("1 2 3 4 x") << allAxes << PointLineValues{1.0, 2.0, 3.0, 4.0};
    // The list shows a word of 40 characters as missing; measuring reads it.
    QTest::newRow("40 digits") << (QByteArray("1 ") + QByteArray(40, '2') + " 3") << allAxes
                               << PointLineValues{1.0, 2222222222222222222222222222222222222222.0,
                                                  3.0, none};
    // The mask holds one bit per axis. Y is not asked for, so its field stays without a value
    // although "2" could be read.
    QTest::newRow("Z and W only") << QByteArray("ERR 2 3,5 -4") << (1u << AxisZ | 1u << AxisW)
                                  << PointLineValues{none, none, 3.5, -4.0};
    // The line ends after two fields, so W has no value although it was asked for, and X has none
    // because it was not.
    QTest::newRow("Y only, W never reached") << QByteArray("1 -2.5") << (1u << AxisY | 1u << AxisW)
                                             << PointLineValues{none, -2.5, none, none};
}

void TestPointValue::pointLine() {
    QFETCH(QByteArray, line);
    QFETCH(unsigned, axes);
    QFETCH(PointLineValues, values);
    const PointLineValues read = pointLineValues(line, axes);
    // Every axis is compared, not only those in the mask, so a value filled in for an axis nobody
    // asked for fails the row.
    for (int axis = 0; axis < AxisCount; ++axis)
        compareValues(read[axis], values[axis]);
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc include below belongs
// to it, because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestPointValue)
#include "tst_pointvalue.moc"
