#include "core/geometry/smalllp.h"

#include <QTest>

#include <cmath>
#include <optional>

Q_DECLARE_METATYPE(SmallLp)

// The small linear programmes the zone fits rest on, solved directly: the
// dual optimum against the known value, its feasibility, and the programmes
// that have no optimum.
class TestSmallLp : public QObject {
    Q_OBJECT
  private slots:
    void optimum_data();
    void optimum();
    void noOptimum_data();
    void noOptimum();
};

namespace {

SmallLp programme(int rows, std::vector<double> columns, std::vector<double> costs,
                  std::array<double, 4> rhs) {
    return {rows, std::move(columns), std::move(costs), rhs};
}

} // namespace

void TestSmallLp::optimum_data() {
    QTest::addColumn<SmallLp>("lp");
    QTest::addColumn<double>("value");
    // min x1 + x2 + 1.5 x3, x1 + x3 = 1, x2 + x3 = 1: x3 = 1 beats x1 = x2 = 1.
    QTest::newRow("two rows, a column that serves both")
        << programme(2, {1, 0, 0, 1, 1, 1}, {1, 1, 1.5}, {1, 1}) << 1.5;
    // Beale's programme, on which the most-negative rule cycles for ever
    // without a way out: optimum -5/4 at x4 = x6 = 1.
    QTest::newRow("Beale's cycling programme")
        << programme(3, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.25, 0.5, 0, -8, -12, 0, -1, -0.5, 1, 9, 3, 0},
                     {0, 0, 0, -0.75, 20, -0.5, 6}, {0, 0, 1})
        << -1.25;
    // The zone's shape: four rows, outer columns (u, 1, 1) and inner (-u, -1, 1)
    // of the unit vectors to the corners of a square, costs their distances
    // about a reference: the square's corners are all equally far, so the
    // optimum is 0, with degenerate vertices throughout.
    QTest::newRow("four rows, a degenerate zone")
        << programme(4, {1,  0, 1, 1, -1, 0, -1, 1, 0, 1,  1, 1, 0, -1, -1, 1,
                         -1, 0, 1, 1, 1,  0, -1, 1, 0, -1, 1, 1, 0, 1,  -1, 1},
                     {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1})
        << 0.0;
    // A box of half-width 2 around the origin for y = (y1, y2): maximise
    // y1 + y2 subject to y1 <= 2, y2 <= 2, -y1 <= 2, -y2 <= 2.
    QTest::newRow("a box") << programme(2, {1, 0, 0, 1, -1, 0, 0, -1}, {2, 2, 2, 2}, {1, 1}) << 4.0;
}

// The multipliers are feasible for the dual (y·A_j <= c_j) and reach the
// primal optimum (y·rhs), which by duality proves both optimal.
void TestSmallLp::optimum() {
    QFETCH(SmallLp, lp);
    QFETCH(double, value);
    const std::optional<std::array<double, 4>> y = solveSmallLp(lp);
    QVERIFY(y);
    double reached = 0.0;
    for (int k = 0; k < lp.rows; ++k)
        reached += (*y)[k] * lp.rhs[k];
    QVERIFY2(std::abs(reached - value) <= 1e-12, qPrintable(QString::number(reached, 'g', 17)));
    for (std::size_t j = 0; j < lp.costs.size(); ++j) {
        double priced = 0.0;
        for (int k = 0; k < lp.rows; ++k)
            priced += (*y)[k] * lp.columns[j * lp.rows + k];
        QVERIFY2(priced <= lp.costs[j] + 1e-12, qPrintable(QStringLiteral("column %1").arg(j)));
    }
}

void TestSmallLp::noOptimum_data() {
    QTest::addColumn<SmallLp>("lp");
    // -x1 = 1 with x1 >= 0.
    QTest::newRow("no feasible point") << programme(1, {-1}, {1}, {1});
    // min -x1 with x1 - x2 = 0: x1 = x2 grows without bound.
    QTest::newRow("no finite optimum") << programme(1, {1, -1}, {-1, 0}, {0});
}

void TestSmallLp::noOptimum() {
    QFETCH(SmallLp, lp);
    QVERIFY(!solveSmallLp(lp));
}

QTEST_GUILESS_MAIN(TestSmallLp)
#include "tst_smalllp.moc"
