/*
 * Runs checkTolerance over a table of values and limits, then with limits that it has to refuse.
 * limits_data fills the rows with a value, a Tolerance, the expected deviation and the verdict,
 * and limits runs once for each row. The rows near a limit fix the rounding slack from both sides:
 * an error of binary subtraction must pass, while 3e-9 too much must not.
 */
#include "core/geometry/tolerance.h"

#include <QTest>

#include <limits>

// Makes Tolerance storable in a QVariant, which a column of a QTest data table needs.
Q_DECLARE_METATYPE(Tolerance)

// Deviations from a nominal value and whether they lie within the limits.
class TestTolerance : public QObject {
    Q_OBJECT
  private slots:
    void limits_data();
    void limits();
    void reversedLimits();
};

void TestTolerance::limits_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<Tolerance>("tolerance");
    QTest::addColumn<double>("deviation");
    QTest::addColumn<bool>("within");

    // The order is nominal, upper, lower, with both limits relative to the nominal: this one
    // accepts 9.99 to 10.02.
    const Tolerance hole{10.0, 0.02, -0.01};
    QTest::newRow("nominal") << 10.0 << hole << 0.0 << true;
    QTest::newRow("inside") << 10.015 << hole << 0.015 << true;
    QTest::newRow("at the upper limit") << 10.02 << hole << 0.02 << true;
    QTest::newRow("at the lower limit") << 9.99 << hole << -0.01 << true;
    QTest::newRow("a micrometre above") << 10.021 << hole << 0.021 << false;
    QTest::newRow("a micrometre below") << 9.989 << hole << -0.011 << false;
    QTest::newRow("beyond the slack above") << 10.02 + 3e-9 << hole << 0.02 + 3e-9 << false;
    QTest::newRow("beyond the slack below") << 9.99 - 3e-9 << hole << -0.01 - 3e-9 << false;
    // In binary 1.1 - 1 is 0.10000000000000009, a little above 0.1.
    QTest::newRow("at a limit that binary overshoots")
        << 1.1 << Tolerance{1.0, 0.1, -0.1} << 0.1 << true;
    // 9876.54 - 9876.5 is 0.040000000000873115.
    QTest::newRow("at a limit far out") << 9876.54 << Tolerance{9876.5, 0.04, 0.0} << 0.04 << true;
    // Both limits are above the nominal, so 25.01 to 25.03 is accepted and the nominal 25.0 itself
    // fails, as the next row shows.
    QTest::newRow("lower limit above the nominal: at it")
        << 25.01 << Tolerance{25.0, 0.03, 0.01} << 0.01 << true;
    QTest::newRow("lower limit above the nominal: at the nominal")
        << 25.0 << Tolerance{25.0, 0.03, 0.01} << 0.0 << false;
    // In doubles 0.1 + 0.2 is 0.30000000000000004, so 0.3 passes a zone of zero width only through
    // the slack.
    QTest::newRow("zero width, on it") << 0.3 << Tolerance{0.1 + 0.2, 0.0, 0.0} << 0.0 << true;
    QTest::newRow("an angle at its limit") << 90.05 << Tolerance{90.0, 0.05, -0.05} << 0.05 << true;
    QTest::newRow("no upper limit")
        << 1e6 << Tolerance{5.0, std::numeric_limits<double>::infinity(), 0.0} << 1e6 - 5.0 << true;
}

void TestTolerance::limits() {
    QFETCH(double, value);
    QFETCH(Tolerance, tolerance);
    QFETCH(double, deviation);
    QFETCH(bool, within);

    const Result<ToleranceCheck> check = checkTolerance(value, tolerance);
    QVERIFY(check.ok());
    // The bound lies far below the 3e-9 of the rows beyond the slack, so a wrong deviation shows
    // there too.
    QVERIFY2(std::abs(check.value().deviation - deviation) < 1e-11,
             QByteArray::number(check.value().deviation, 'g', 17));
    QCOMPARE(check.value().within, within);
}

void TestTolerance::reversedLimits() {
    QCOMPARE(checkTolerance(10.0, {10.0, -0.01, 0.02}).refusal(), Refusal::LimitsReversed);
    // A comparison with NaN is false, so a check that only asks whether upper is less than lower
    // would let it pass.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QCOMPARE(checkTolerance(10.0, {10.0, nan, -0.01}).refusal(), Refusal::LimitsReversed);
    QCOMPARE(checkTolerance(10.0, {10.0, 0.02, nan}).refusal(), Refusal::LimitsReversed);
}

QTEST_GUILESS_MAIN(TestTolerance)
#include "tst_tolerance.moc"
