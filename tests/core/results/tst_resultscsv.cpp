#include "core/results/partquery.h"
#include "core/results/resultdatabase.h"
#include "core/results/resultschema.h"
#include "core/results/resultscsv.h"
#include "core/results/stationwriter.h"
#include "csvreader.h"
#include "failingdevice.h"
#include "measuredpart.h"

#include <QBuffer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

Q_DECLARE_METATYPE(CsvDialect)
Q_DECLARE_METATYPE(PartFilter)

// The export in both dialects, read back: the columns in their order, one
// row per part and characteristic, texts as typed, numbers as the very
// doubles, empty fields for what a part does not have; and the filters.
class TestResultsCsv : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void exportReadsBack_data();
    void exportReadsBack();
    void filters_data();
    void filters();
    void listOfParts();
    void aFailingDeviceIsReported();

  private:
    QByteArray exported(const PartFilter& filter, CsvDialect dialect);

    QTemporaryDir m_dir;
    std::unique_ptr<ResultDatabase> m_store;
    std::vector<PartRecord> m_parts;
    std::vector<PartRecord> m_received;
};

namespace {

QDateTime day(int d) {
    return QDateTime(QDate(2026, 5, d), QTime(8, 0), Qt::UTC);
}

std::optional<double> readNumber(QByteArray field, CsvDialect dialect) {
    if (field.isEmpty())
        return std::nullopt;
    if (dialect == CsvDialect::DecimalComma) {
        if (field.contains('.'))
            return std::nullopt; // a decimal point where a comma belongs
        field.replace(',', '.');
    }
    char* end = nullptr;
    const double value = std::strtod(field.constData(), &end);
    return end == field.constData() + field.size() ? std::optional(value) : std::nullopt;
}

} // namespace

void TestResultsCsv::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_store = std::make_unique<ResultDatabase>(m_dir.filePath("results.sqlite"));
    QVERIFY(m_store->open() && migrateSchema(*m_store));
    m_parts.push_back(MeasuredPart(2, 0.001).record("S'1, \"x\";\r\nnext"));
    m_parts.push_back(MeasuredPart(1).record("2", "housing; B"));
    m_parts.push_back(MeasuredPart(2, 0.02).record("3"));
    m_parts[2].characteristics[0].measured = 0.1 + 0.2;
    m_parts[2].operatorName = "Zoë";
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        m_parts[i].finished = day(int(i) + 1);
        m_parts[i].started = m_parts[i].finished.addSecs(-60);
    }
    // Received out of the order finished: the export goes by the order received.
    for (std::size_t i : {std::size_t(2), std::size_t(0), std::size_t(1)}) {
        QVERIFY(writeStationPart(*m_store, m_parts[i]));
        m_received.push_back(m_parts[i]);
    }
}

QByteArray TestResultsCsv::exported(const PartFilter& filter, CsvDialect dialect) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const std::optional<QString> problem = exportCsv(*m_store, filter, dialect, buffer);
    return problem ? QByteArray("failed: ") + problem->toUtf8() : buffer.data();
}

void TestResultsCsv::exportReadsBack_data() {
    QTest::addColumn<CsvDialect>("dialect");
    QTest::addColumn<char>("separator");
    QTest::newRow("decimal point, commas") << CsvDialect::DecimalPoint << ',';
    QTest::newRow("decimal comma, semicolons") << CsvDialect::DecimalComma << ';';
}

void TestResultsCsv::exportReadsBack() {
    QFETCH(CsvDialect, dialect);
    QFETCH(char, separator);
    const QByteArray text = exported({}, dialect);
    QVERIFY2(text.endsWith("\r\n"), text.left(200));
    const QList<QList<QByteArray>> rows = readCsv(text, separator);
    QCOMPARE(rows[0].join(','), "part,serial,finished_utc,station,operator,plan,plan_sha256,"
                                "feature,quantity,unit,nominal,upper,lower,measured,deviation,"
                                "verdict");
    int row = 1;
    QSet<QByteArray> verdicts;
    for (const PartRecord& part : m_received) {
        for (const Characteristic& c : part.characteristics) {
            QVERIFY(row < rows.size());
            const QList<QByteArray>& f = rows[row++];
            QCOMPARE(f.size(), 16);
            QCOMPARE(f[0], part.uuid.toString(QUuid::WithoutBraces).toLatin1());
            QCOMPARE(QString::fromUtf8(f[1]), part.serial);
            QCOMPARE(f[2], part.finished.toString(Qt::ISODateWithMs).toLatin1());
            QCOMPARE(QString::fromUtf8(f[3]), part.station);
            QCOMPARE(QString::fromUtf8(f[4]), part.operatorName);
            QCOMPARE(QString::fromUtf8(f[5]), part.plan.name);
            QCOMPARE(f[6], part.plan.sha256);
            QCOMPARE(QString::fromUtf8(f[7]), c.feature);
            QCOMPARE(QString::fromUtf8(f[8]), c.quantity);
            QCOMPARE(QString::fromUtf8(f[9]), c.unit);
            const auto t = c.tolerance;
            QCOMPARE(readNumber(f[10], dialect), t ? std::optional(t->nominal) : std::nullopt);
            QCOMPARE(readNumber(f[11], dialect), t ? std::optional(t->upper) : std::nullopt);
            QCOMPARE(readNumber(f[12], dialect), t ? std::optional(t->lower) : std::nullopt);
            QCOMPARE(readNumber(f[13], dialect), c.measured);
            QCOMPARE(readNumber(f[14], dialect), c.deviation);
            QCOMPARE(QString::fromUtf8(f[15]), verdictName(c.verdict));
            verdicts.insert(f[15]);
            // An empty field is empty, not a number that reads as nothing.
            QCOMPARE(f[13].isEmpty(), !c.measured);
        }
    }
    QCOMPARE(row, rows.size());
    // Every verdict as the export spells it, and none for a value without a tolerance.
    QCOMPARE(verdicts, (QSet<QByteArray>{"in", "OUT", "not measured", ""}));
}

void TestResultsCsv::filters_data() {
    QTest::addColumn<PartFilter>("filter");
    QTest::addColumn<QStringList>("serials");
    QTest::newRow("plan") << PartFilter{"housing; B", {}, {}, {}} << QStringList{"2"};
    QTest::newRow("since") << PartFilter{{}, day(2), {}, {}} << QStringList{"3", "2"};
    QTest::newRow("plan and since") << PartFilter{"bracket", day(2), {}, {}} << QStringList{"3"};
    QTest::newRow("until") << PartFilter{{}, {}, day(2), {}} << QStringList{"S'1, \"x\";\r\nnext"};
    QTest::newRow("no such plan") << PartFilter{"'; --", {}, {}, {}} << QStringList{};
}

void TestResultsCsv::filters() {
    QFETCH(PartFilter, filter);
    QFETCH(QStringList, serials);
    QStringList seen;
    for (const QList<QByteArray>& row : readCsv(exported(filter, CsvDialect::DecimalPoint), ','))
        if (row[1] != "serial" && !seen.contains(QString::fromUtf8(row[1])))
            seen.append(QString::fromUtf8(row[1]));
    QCOMPARE(seen, serials);

    PartFilter chosen;
    chosen.parts = {m_parts[2].uuid, m_parts[0].uuid};
    const QList<QList<QByteArray>> rows = readCsv(exported(chosen, CsvDialect::DecimalPoint), ',');
    QCOMPARE(rows.size(),
             1 + int(m_parts[0].characteristics.size() + m_parts[2].characteristics.size()));
}

void TestResultsCsv::listOfParts() {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QCOMPARE(listCsv(*m_store, {}, CsvDialect::DecimalComma, buffer), std::nullopt);
    const QList<QList<QByteArray>> rows = readCsv(buffer.data(), ';');
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0].join(','), "part,serial,started_utc,finished_utc,station,operator,plan,"
                                "plan_sha256,verdict,out_count");
    // Newest first.
    for (int i = 1; i <= 3; ++i) {
        const PartRecord& part = m_parts[3 - i];
        QCOMPARE(rows[i][0], part.uuid.toString(QUuid::WithoutBraces).toLatin1());
        QCOMPARE(QString::fromUtf8(rows[i][1]), part.serial);
        QCOMPARE(QString::fromUtf8(rows[i][8]), partVerdictName(part.verdict()));
        QCOMPARE(rows[i][9].toInt(), part.outCount());
    }
}

void TestResultsCsv::aFailingDeviceIsReported() {
    FailingDevice device(100);
    QVERIFY(exportCsv(*m_store, {}, CsvDialect::DecimalPoint, device));
    QVERIFY(exportCsv(*m_store, {}, CsvDialect::DecimalPoint, device));
}

QTEST_GUILESS_MAIN(TestResultsCsv)
#include "tst_resultscsv.moc"
