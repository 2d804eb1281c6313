/*
 * Tests the record built from a measured inspection and the JSON text that holds it while it is
 * pending. Most tests take their PartRecord from MeasuredPart::record and examine its values, its
 * plan and points, or its way through partToJson and partFromJson. partVerdict instead fills a
 * bare PartRecord from table rows, so that only verdicts and tolerances decide the result. The
 * tests share no state and can run in any order.
 */
#include "core/inspection/planfile.h"
#include "core/results/partrecord.h"
#include "core/results/pendingparts.h"
#include "measuredpart.h"

#include <QCryptographicHash>
#include <QTest>

#include <limits>

// QMetaType must know PartVerdict, since addColumn and QFETCH carry the expected verdict through
// it.
Q_DECLARE_METATYPE(PartVerdict)

// The record of a part made from its inspection: every value of every
// feature with its verdict, the plan version and the points; and the part's
// pending form, which must give back the very same record.
class TestPartRecord : public QObject {
    Q_OBJECT
  private slots:
    void everyValueOfEveryFeature();
    void planVersionAndPoints();
    void partVerdict_data();
    void partVerdict();
    void pendingFormReadsBackExactly();
};

void TestPartRecord::everyValueOfEveryFeature() {
    // The argument sets the number of circles: 4 * 2 values, and four more for the line and the
    // point, make the 12 below.
    const MeasuredPart measured(2);
    const PartRecord part = measured.record("S-17");
    // Two circles of four values, a line of two, a point of two.
    QCOMPARE(part.characteristics.size(), std::size_t(12));
    // The features lie one after another: C1 at 0 to 3, C2 at 4 to 7, the line at 8 and 9, P1 at
    // 10 and 11.
    const auto& c = part.characteristics;
    QCOMPARE(c[0].feature, "C1");
    QCOMPARE(c[0].quantity, "x");
    QCOMPARE(c[0].unit, "mm");
    QVERIFY(c[0].measured);
    QCOMPARE(c[0].verdict, Verdict::None); // measured, no tolerance

    QCOMPARE(c[2].quantity, "diameter");
    QVERIFY(c[2].tolerance);
    QCOMPARE(c[2].verdict, Verdict::In);
    QVERIFY(std::abs(*c[2].measured - 10.0) < 1e-3); // of points with four decimals
    // The deviation is signed, measured less nominal: 10.0002 against 10.0 gives +0.0002.
    QCOMPARE(*c[2].deviation, *c[2].measured - 10.0);

    QCOMPARE(c[6].feature, "C2");
    QCOMPARE(c[6].verdict, Verdict::Out);
    // C2 is about 0.5 mm too small, so its deviation must lie between -0.501 and -0.499.
    QVERIFY(std::abs(*c[6].deviation + 0.5) < 1e-3);

    QCOMPARE(c[8].quantity, "angle");
    QCOMPARE(c[8].unit, "deg");
    QCOMPARE(c[8].verdict, Verdict::In);

    // The point waits for a point the list never got.
    for (std::size_t i : {std::size_t(10), std::size_t(11)}) {
        QCOMPARE(c[i].feature, "P1");
        QVERIFY(!c[i].measured);
        QCOMPARE(c[i].verdict, Verdict::NotMeasured);
        QCOMPARE(c[i].reason, "waiting for points");
    }
    // C2's diameter is the one value out; the two values of P1 that were not measured do not
    // count.
    QCOMPARE(part.outCount(), 1);
    QCOMPARE(part.verdict(), PartVerdict::Out);
    QCOMPARE(part.serial, "S-17");
    QCOMPARE(part.station, "station-1");
    QCOMPARE(part.operatorName, "Ada");
    QVERIFY(!part.uuid.isNull());
    // The same measurement recorded again gets another UUID, so the UUID belongs to the record and
    // not to the points.
    QVERIFY(part.uuid != measured.record("S-18").uuid);
}

void TestPartRecord::planVersionAndPoints() {
    const MeasuredPart measured(1);
    const PartRecord part = measured.record("1", "housing");
    QCOMPARE(part.plan.name, "housing");
    QCOMPARE(part.plan.text, planToJson(measured.inspection.plan()));
    // The hash is taken over the very text stored beside it and kept as hex digits, so it can be
    // recomputed from the record alone.
    QCOMPARE(part.plan.sha256,
             QCryptographicHash::hash(part.plan.text, QCryptographicHash::Sha256).toHex());
    // Each point ends with a newline, the last one too; without that the count would be one short.
    QCOMPARE(part.points.count('\n'), measured.points.size());
    QVERIFY(part.points.startsWith(measured.points.at(0).toByteArray() + '\n'));
    // A changed tolerance is another plan version.
    MeasuredPart edited(1);
    // The plan keeps its name here, so only the hash can tell the two versions apart.
    edited.inspection.setTolerance(0, Quantity::Diameter, Tolerance{10.0, 0.02, -0.02});
    QVERIFY(edited.record("1", "housing").plan.sha256 != part.plan.sha256);
}

void TestPartRecord::partVerdict_data() {
    // Both lists of a row need the same length, since partVerdict reads them with one index.
    QTest::addColumn<QList<int>>("verdicts"); // Verdict of each characteristic
    QTest::addColumn<QList<bool>>("toleranced");
    QTest::addColumn<PartVerdict>("expected");
    const int none = int(Verdict::None), in = int(Verdict::In), out = int(Verdict::Out),
              missing = int(Verdict::NotMeasured);
    QTest::newRow("nothing toleranced")
        << QList{none, none} << QList{false, false} << PartVerdict::In;
    QTest::newRow("all in") << QList{in, none} << QList{true, false} << PartVerdict::In;
    QTest::newRow("untoleranced not measured")
        << QList{in, missing} << QList{true, false} << PartVerdict::In;
    // A missing value makes the part Incomplete only if it has a tolerance; the row before has the
    // same verdicts and is In.
    QTest::newRow("toleranced not measured")
        << QList{in, missing} << QList{true, true} << PartVerdict::Incomplete;
    QTest::newRow("one OUT beside one not measured")
        << QList{missing, out} << QList{true, true} << PartVerdict::Out;
}

void TestPartRecord::partVerdict() {
    QFETCH(QList<int>, verdicts);
    QFETCH(QList<bool>, toleranced);
    QFETCH(PartVerdict, expected);
    PartRecord part;
    for (int i = 0; i < verdicts.size(); ++i) {
        Characteristic c;
        c.verdict = Verdict(verdicts[i]);
        // Whether a tolerance is there is what the rows vary; its numbers are the same for each.
        if (toleranced[i])
            c.tolerance = Tolerance{1.0, 0.1, -0.1};
        part.characteristics.push_back(c);
    }
    QCOMPARE(part.verdict(), expected);
}

void TestPartRecord::pendingFormReadsBackExactly() {
    PartRecord part = MeasuredPart(3, 0.0123).record("Ä'\"; DROP TABLE part; --\n2");
    // Doubles that decimal text rounds unless written in full.
    part.characteristics[0].measured = 0.1 + 0.2;
    // The smallest positive double; a reader that rounds it to zero would fail the comparison.
    part.characteristics[1].measured = std::numeric_limits<double>::denorm_min();
    part.characteristics[2].deviation = -1.0 / 3.0;
    part.characteristics[2].tolerance = Tolerance{1e300, 1e-300, -0.0};
    const std::optional<PartRecord> back = partFromJson(partToJson(part));
    QVERIFY(back);
    QCOMPARE(*back, part);
    // Valid JSON is not enough: without a UUID there is no record, rather than one with a null
    // UUID.
    QVERIFY(!partFromJson("{\"serial\": \"no uuid\"}"));
}

QTEST_GUILESS_MAIN(TestPartRecord)
#include "tst_partrecord.moc"
