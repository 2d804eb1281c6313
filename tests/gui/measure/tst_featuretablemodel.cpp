#include "core/inspection/inspection.h"
#include "gui/measure/featuretablemodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// The features table's model over an inspection of its own: values in the
// points' decimals and decimal mark, states in words, and only the rows of
// a changed feature drawn again. Qt's model tester checks every change the
// model signals.
class TestFeatureTableModel : public QObject {
    Q_OBJECT
  private slots:
    void valuesInThePointsDecimalsAndMark();
    void statesInWords_data();
    void statesInWords();
    void onlyTheChangedFeaturesRows();
    void limitsEntered();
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
    QTest::addColumn<QString>("waiting");
    QTest::addColumn<QString>("refused");
    QTest::newRow("English") << 'E' << "waiting for points"
                             << "not computed: points on one line";
    QTest::newRow("German") << 'D' << "wartet auf Punkte"
                            << "nicht berechenbar: Punkte auf einer Geraden";
}

void TestFeatureTableModel::statesInWords() {
    QFETCH(char, language);
    QFETCH(QString, waiting);
    QFETCH(QString, refused);
    const PointList points{"0 0", "1 1", "2 2"};
    Inspection inspection;
    inspection.setPoints(&points);
    QVERIFY(inspection.addFromPoints(FeatureKind::Circle, {0, 1, 2}).ok());
    Plan plan = inspection.plan();
    plan.features.push_back({FeatureKind::Point, "P1", FitMethod::LeastSquares, {7}, {}, {}});
    inspection.setPlan(plan);
    TestedModel tested(inspection);
    FeatureTableModel& model = tested.model;
    model.setLanguage(Language(language));
    QCOMPARE(text(model, 0, FeatureTableModel::Value), refused);
    QCOMPARE(text(model, 4, FeatureTableModel::Value), waiting);
    QCOMPARE(text(model, 5, FeatureTableModel::Value), QString());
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

// The first limit entered sets a tolerance about the value shown; a comma
// reads as a decimal mark; text that is no number changes nothing.
void TestFeatureTableModel::limitsEntered() {
    const PointList points{"0.000 0.000", "10.000 0.004"};
    Inspection inspection;
    inspection.setPoints(&points);
    QVERIFY(inspection.addFromPoints(FeatureKind::Line, {0, 1}).ok());
    TestedModel tested(inspection);
    FeatureTableModel& model = tested.model;
    const QModelIndex upper = model.index(0, FeatureTableModel::Upper);
    QVERIFY(model.setData(upper, "0,1", Qt::EditRole));
    const Tolerance set = inspection.definition(0).tolerances.at(Quantity::Angle);
    QCOMPARE(set.nominal, 0.0229);
    QCOMPARE(set.upper, 0.1);
    QCOMPARE(text(model, 0, FeatureTableModel::Nominal), QString("0.0229"));
    QCOMPARE(text(model, 0, FeatureTableModel::Upper), QString("+0.1000"));
    QCOMPARE(text(model, 0, FeatureTableModel::Verdict), QString("in"));

    QVERIFY(!model.setData(upper, "0.1x", Qt::EditRole));
    QCOMPARE(inspection.definition(0).tolerances.at(Quantity::Angle).upper, 0.1);
    QVERIFY(!model.setData(model.index(0, FeatureTableModel::Value), "1", Qt::EditRole));

    // More decimals than the value's are shown as entered.
    QVERIFY(model.setData(model.index(0, FeatureTableModel::Lower), "-0.00005", Qt::EditRole));
    QCOMPARE(text(model, 0, FeatureTableModel::Lower), QString("-0.00005"));
}

QTEST_MAIN(TestFeatureTableModel)
#include "tst_featuretablemodel.moc"
