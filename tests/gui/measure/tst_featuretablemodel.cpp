#include "core/inspection/inspection.h"
#include "gui/measure/featuretablemodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(Tolerance)

// The features table's model over an inspection of its own: values in the
// points' decimals and decimal mark, states in words, only the rows of a
// changed feature drawn again, limits waiting for their nominal and
// deviations that read as their verdicts. Qt's model tester checks every
// change the model signals.
class TestFeatureTableModel : public QObject {
    Q_OBJECT
  private slots:
    void valuesInThePointsDecimalsAndMark();
    void statesInWords_data();
    void statesInWords();
    void onlyTheChangedFeaturesRows();
    void limitsEntered();
    void deviationShowsItsSide_data();
    void deviationShowsItsSide();
};

namespace {

QString text(const FeatureTableModel& model, int row, int column) {
    return model.index(row, column).data().toString();
}

// The model with Qt's tester on it, which fails the test at a change that
// breaks the rules of an item model.
struct TestedModel {
    explicit TestedModel(Inspection& inspection) : model(inspection) {}

    FeatureTableModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
};

} // namespace

// Decimal comma texts with two decimals: lengths with two, the angle with
// four, both with a comma.
void TestFeatureTableModel::valuesInThePointsDecimalsAndMark() {
    const PointList points{"0,00 0,00", "10,00 10,02", "20,00 20,00"};
    Inspection inspection;
    inspection.setPoints(&points);
    QVERIFY(inspection.addFromPoints(FeatureKind::Line, {0, 1, 2}).ok());
    TestedModel tested(inspection);
    FeatureTableModel& model = tested.model;
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(text(model, 0, FeatureTableModel::Value), QString("45,0000"));
    QCOMPARE(text(model, 1, FeatureTableModel::Value), QString("0,01"));
    QCOMPARE(text(model, 1, FeatureTableModel::Name), QString());
    QCOMPARE(formatValue(-0.00001, 3, '.'), QString("0.000"));
    QCOMPARE(formatValue(-0.4, 0, ','), QString("0"));
    QCOMPARE(formatValue(-10.0, 1, ','), QString("-10,0"));
}

void TestFeatureTableModel::statesInWords_data() {
    QTest::addColumn<char>("language");
    QTest::addColumn<QStringList>("states");
    QTest::newRow("English") << 'E'
                             << QStringList{"not computed: points on one line",
                                            "waiting for points", "", "waiting for P1",
                                            "not computed: C1 has no result"};
    QTest::newRow("German") << 'D'
                            << QStringList{"nicht berechenbar: Punkte auf einer Geraden",
                                           "wartet auf Punkte", "", "wartet auf P1",
                                           "nicht berechenbar: C1 hat kein Ergebnis"};
}

// In the state column of each feature's first row, in full as its tool tip,
// never in the value column: a refused circle, a point waiting for its
// point, a measured point, a distance waiting for that point and a midpoint
// of the refused circle, which names it.
void TestFeatureTableModel::statesInWords() {
    QFETCH(char, language);
    QFETCH(QStringList, states);
    const PointList points{"0 0", "1 1", "2 2", "5 5"};
    Inspection inspection;
    inspection.setPoints(&points);
    Plan plan;
    plan.features = {
        {FeatureKind::Circle, "C1", FitMethod::LeastSquares, {0, 1, 2}, {}, {}},
        {FeatureKind::Point, "P1", FitMethod::LeastSquares, {7}, {}, {}},
        {FeatureKind::Point, "P2", FitMethod::LeastSquares, {3}, {}, {}},
        {FeatureKind::Distance, "D1", FitMethod::LeastSquares, {}, {"P2", "P1"}, {}},
        {FeatureKind::Midpoint, "M1", FitMethod::LeastSquares, {}, {"C1", "P2"}, {}},
    };
    inspection.setPlan(plan);
    TestedModel tested(inspection);
    FeatureTableModel& model = tested.model;
    model.setLanguage(Language(language));
    for (qsizetype feature = 0; feature < inspection.count(); ++feature) {
        const int row = model.firstRowOf(feature);
        const QModelIndex state = model.index(row, FeatureTableModel::State);
        QCOMPARE(state.data().toString(), states[feature]);
        QCOMPARE(state.data(Qt::ToolTipRole).toString(), states[feature]);
        QCOMPARE(model.index(row + 1, FeatureTableModel::State).data().toString(), QString());
        if (inspection.definition(feature).name != "P2")
            QCOMPARE(text(model, row, FeatureTableModel::Value), QString());
    }
    QCOMPARE(text(model, model.firstRowOf(2), FeatureTableModel::Value), QString("5"));
}

// A take that refits the feature being probed signals its rows alone.
void TestFeatureTableModel::onlyTheChangedFeaturesRows() {
    PointList points{"0 0", "1 0"};
    Inspection inspection;
    inspection.setPoints(&points);
    QVERIFY(inspection.addFromPoints(FeatureKind::Line, {0, 1}).ok());
    inspection.startProbing(FeatureKind::Circle);
    TestedModel tested(inspection);
    FeatureTableModel& model = tested.model;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    points.append("5 5");
    inspection.pointAppended();
    QCOMPARE(reset.size(), 0);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][0].toModelIndex().row(), 2);
    QCOMPARE(changed[0][1].toModelIndex().row(), 5);

    inspection.removeFeature(0);
    QCOMPARE(reset.size(), 1);
    QCOMPARE(model.rowCount(), 4);
}

// A limit entered before a nominal waits for it, and the verdict says so; the
// nominal then sets the tolerance with it. A comma reads as a decimal mark;
// text that is no number changes nothing.
void TestFeatureTableModel::limitsEntered() {
    const PointList points{"0.000 0.000", "10.000 0.004"};
    Inspection inspection;
    inspection.setPoints(&points);
    QVERIFY(inspection.addFromPoints(FeatureKind::Line, {0, 1}).ok());
    TestedModel tested(inspection);
    FeatureTableModel& model = tested.model;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QModelIndex upper = model.index(0, FeatureTableModel::Upper);
    QVERIFY(model.setData(upper, "0,1", Qt::EditRole));
    QVERIFY(inspection.definition(0).tolerances.empty());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(text(model, 0, FeatureTableModel::Upper), QString("+0.1000"));
    QCOMPARE(text(model, 0, FeatureTableModel::Nominal), QString());
    QCOMPARE(text(model, 0, FeatureTableModel::Deviation), QString());
    QCOMPARE(text(model, 0, FeatureTableModel::Verdict), QString("no nominal"));

    QVERIFY(model.setData(model.index(0, FeatureTableModel::Nominal), "0", Qt::EditRole));
    QCOMPARE(inspection.definition(0).tolerances.at(Quantity::Angle), (Tolerance{0.0, 0.1, 0.0}));
    QCOMPARE(text(model, 0, FeatureTableModel::Verdict), QString("in"));

    QVERIFY(!model.setData(upper, "0.1x", Qt::EditRole));
    QCOMPARE(inspection.definition(0).tolerances.at(Quantity::Angle).upper, 0.1);
    QVERIFY(!model.setData(model.index(0, FeatureTableModel::Value), "1", Qt::EditRole));

    // More decimals than the value's are shown as entered.
    QVERIFY(model.setData(model.index(0, FeatureTableModel::Lower), "-0.00005", Qt::EditRole));
    QCOMPARE(text(model, 0, FeatureTableModel::Lower), QString("-0.00005"));

    // An empty nominal removes the tolerance, limits and all.
    QVERIFY(model.setData(model.index(0, FeatureTableModel::Nominal), "", Qt::EditRole));
    QVERIFY(inspection.definition(0).tolerances.empty());
    QCOMPARE(text(model, 0, FeatureTableModel::Upper), QString());
}

void TestFeatureTableModel::deviationShowsItsSide_data() {
    QTest::addColumn<Tolerance>("tolerance");
    QTest::addColumn<QString>("deviation");
    QTest::addColumn<QString>("verdict");
    // The line's angle is 0.0229183 degrees, shown as 0.0229.
    QTest::newRow("in") << Tolerance{0.02, 0.01, -0.01} << "+0.0029"
                        << "in";
    QTest::newRow("out by less than the value's last decimal")
        << Tolerance{0.0229, 0.0, 0.0} << "+0.00002"
        << "OUT";
    QTest::newRow("in, rounding up to beyond the upper limit")
        << Tolerance{0.0228533, 0.00007, 0.0} << "+0.00007"
        << "in";
    QTest::newRow("out below") << Tolerance{0.0229184, 0.0, 0.0} << "-0.0000001"
                               << "OUT";
}

// Beside its verdict a deviation has as many decimals as it takes to stand
// on that side of the limits.
void TestFeatureTableModel::deviationShowsItsSide() {
    QFETCH(Tolerance, tolerance);
    QFETCH(QString, deviation);
    QFETCH(QString, verdict);
    const PointList points{"0.000 0.000", "10.000 0.004"};
    Inspection inspection;
    inspection.setPoints(&points);
    QVERIFY(inspection.addFromPoints(FeatureKind::Line, {0, 1}).ok());
    inspection.setTolerance(0, Quantity::Angle, tolerance);
    FeatureTableModel model(inspection);
    QCOMPARE(text(model, 0, FeatureTableModel::Value), QString("0.0229"));
    QCOMPARE(text(model, 0, FeatureTableModel::Deviation), deviation);
    QCOMPARE(text(model, 0, FeatureTableModel::Verdict), verdict);
}

QTEST_MAIN(TestFeatureTableModel)
#include "tst_featuretablemodel.moc"
