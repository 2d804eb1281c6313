/*
 * Tests the CSV written from a results store by reading it back and comparing it with the records
 * that went in. initTestCase fills a small store of three parts and a large one of 1500; the tests
 * only read these, and a test that changes its store makes one with smallStore. exported() runs an
 * export and returns its text or the failure, readCsv splits the text, and compareRows checks it
 * field by field. WatchedBuffer and FailingDevice step in at a chosen point of the writing, to
 * show what an export does when something happens midway.
 */
#include "core/results/partquery.h"
#include "core/results/partstore.h"
#include "core/results/resultdatabase.h"
#include "core/results/resultschema.h"
#include "core/results/resultscsv.h"
#include "core/results/stationwriter.h"
#include "csvreader.h"
#include "failingdevice.h"
#include "measuredpart.h"

#include <QBuffer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <functional>

// QMetaType must know both types, since the test tables carry them as columns.
Q_DECLARE_METATYPE(CsvDialect)
Q_DECLARE_METATYPE(PartFilter)

// The export in both dialects, read back: the columns in their order, one
// row per part and characteristic, texts as typed, numbers as the very
// doubles, empty fields for what a part does not have; and the filters. A
// store large enough to be read in several blocks on several threads comes
// out whole and in order; a part recorded during an export is not half in
// it; a store that cannot be read, and a device that fails in the header or
// amid the rows, are reported.
class TestResultsCsv : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void exportReadsBack_data();
    void exportReadsBack();
    void filters_data();
    void filters();
    void manyBlocks_data();
    void manyBlocks();
    void aPartRecordedDuringTheExport();
    void aStoreGoneDuringTheExport();
    void listOfParts();
    void aFailingDeviceIsReported_data();
    void aFailingDeviceIsReported();

  private:
    std::unique_ptr<ResultDatabase> smallStore(const QString& name);

    // Declared before the stores, so destroyed after them: the databases are gone before their
    // folder is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<ResultDatabase> m_store;
    // In the order finished: part i finished on day i + 1.
    std::vector<PartRecord> m_parts;
    // The same three parts in the order they were written to the store, which is the order of the
    // export's rows.
    std::vector<PartRecord> m_received;
    std::unique_ptr<ResultDatabase> m_large;
    // In the order written; empty if the large store could not be filled.
    std::vector<PartRecord> m_largeParts;
};

namespace {

// At 8:00 UTC on that day of May 2026. The parts finish at exactly these times, so a filter with
// day(2) tests the boundary itself.
QDateTime day(int d) {
    return QDateTime(QDate(2026, 5, d), QTime(8, 0), Qt::UTC);
}

// Gives nothing both for an empty field and for one that is not wholly a number in this dialect.
// With a decimal comma "0,01" becomes "0.01" and is read as 0.01.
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
    // The whole field must have been read: "0,01" in the decimal point dialect stops at the comma
    // and is no number.
    return end == field.constData() + field.size() ? std::optional(value) : std::nullopt;
}

QByteArray exported(ResultDatabase& store, const PartFilter& filter, CsvDialect dialect,
                    QIODevice* device = nullptr) {
    // Stays empty when the caller gives a device: success then returns an empty text, and the
    // caller reads the rows from the device. A failure returns "failed: " and the reason in either
    // case.
    QBuffer buffer;
    QIODevice& out = device ? *device : buffer;
    if (!device)
        buffer.open(QIODevice::WriteOnly);
    const std::optional<QString> problem = exportCsv(store, filter, dialect, out);
    return problem ? QByteArray("failed: ") + problem->toUtf8() : buffer.data();
}

// A buffer that calls `onWrite` with the number of each write before it writes.
class WatchedBuffer : public QBuffer {
  public:
    explicit WatchedBuffer(std::function<void(int)> onWrite) : m_onWrite(std::move(onWrite)) {
        // Open from the start, so that it can be handed to an export as it is.
        open(QIODevice::WriteOnly);
    }

  protected:
    qint64 writeData(const char* data, qint64 size) override {
        // Counts from 1, and calls before the bytes are stored: during the call for write 2 the
        // buffer holds only write 1.
        m_onWrite(++m_writes);
        return QBuffer::writeData(data, size);
    }

  private:
    std::function<void(int)> m_onWrite;
    int m_writes = 0;
};

// Parts of two plans in turn, of 20 and of 8 characteristics, written in one
// transaction: 21,000 rows, more than one block of the export's reading.
std::vector<PartRecord> largeParts(ResultDatabase& store) {
    // Two patterns to copy: 4 * 4 + 4 = 20 characteristics and 4 * 1 + 4 = 8. With 750 copies of
    // each that makes 15,000 + 6,000 rows.
    const PartRecord bracket = MeasuredPart(4, 0.001).record("0");
    const PartRecord housing = MeasuredPart(1, 0.002).record("0", "housing");
    std::vector<PartRecord> parts;
    PartWriter writer(store);
    if (!store.db().transaction())
        return {};
    for (int k = 0; k < 1500; ++k) {
        // Even numbers are brackets and odd ones housings, so a filter by plan has to skip every
        // other part.
        PartRecord part = k % 2 == 0 ? bracket : housing;
        // The copies would otherwise share the UUID of their pattern and not count as different
        // parts.
        part.uuid = QUuid::createUuid();
        part.serial = QString("L-%1").arg(k);
        // One minute apart, in the order written; the time range in manyBlocks_data counts on
        // this.
        part.finished = day(1).addSecs(60 * k);
        // A value of its own for each part, 2.000003 for k = 3, so that rows swapped between parts
        // show.
        part.characteristics[0].measured = 2.0 + k * 1e-6;
        if (writer.insert(part) != PartWriter::Outcome::Inserted)
            return {};
        parts.push_back(part);
    }
    // An empty vector stands for failure here as above, and initTestCase then reports the store's
    // problem.
    return store.db().commit() ? parts : std::vector<PartRecord>{};
}

// Compares the rows after the header with one row per characteristic of
// each part, in order.
void compareRows(const QList<QList<QByteArray>>& rows, const std::vector<PartRecord>& parts,
                 CsvDialect dialect, QSet<QByteArray>* verdicts = nullptr) {
    // Starts behind the header. A failed check returns from this function only, so a caller that
    // goes on afterwards has to ask QTest::currentTestFailed().
    int row = 1;
    for (const PartRecord& part : parts) {
        for (const Characteristic& c : part.characteristics) {
            // Checked before the row is used, so that an export with too few rows fails instead of
            // reading past the end.
            QVERIFY(row < rows.size());
            const QList<QByteArray>& f = rows[row++];
            QCOMPARE(f.size(), 16);
            QCOMPARE(f[0], part.uuid.toString(QUuid::WithoutBraces).toLatin1());
            QCOMPARE(QString::fromUtf8(f[1]), part.serial);
            // The time is in UTC with milliseconds, for example 2026-05-01T08:00:00.000Z.
            QCOMPARE(f[2], part.finished.toString(Qt::ISODateWithMs).toLatin1());
            QCOMPARE(QString::fromUtf8(f[3]), part.station);
            QCOMPARE(QString::fromUtf8(f[4]), part.operatorName);
            QCOMPARE(QString::fromUtf8(f[5]), part.plan.name);
            QCOMPARE(f[6], part.plan.sha256);
            QCOMPARE(QString::fromUtf8(f[7]), c.feature);
            QCOMPARE(QString::fromUtf8(f[8]), c.quantity);
            QCOMPARE(QString::fromUtf8(f[9]), c.unit);
            const auto t = c.tolerance;
            // Optionals are compared with ==, so the export must give back the very same double;
            // for plain doubles QCOMPARE would accept a near one. Without a tolerance all three
            // limits must be empty.
            QCOMPARE(readNumber(f[10], dialect), t ? std::optional(t->nominal) : std::nullopt);
            QCOMPARE(readNumber(f[11], dialect), t ? std::optional(t->upper) : std::nullopt);
            QCOMPARE(readNumber(f[12], dialect), t ? std::optional(t->lower) : std::nullopt);
            QCOMPARE(readNumber(f[13], dialect), c.measured);
            QCOMPARE(readNumber(f[14], dialect), c.deviation);
            QCOMPARE(QString::fromUtf8(f[15]), verdictName(c.verdict));
            if (verdicts)
                verdicts->insert(f[15]);
            // An empty field is empty, not a number that reads as nothing.
            QCOMPARE(f[13].isEmpty(), !c.measured);
        }
    }
    // Rows left over after the last part are an error too, such as those of a part that should not
    // be there.
    QCOMPARE(row, rows.size());
}

} // namespace

void TestResultsCsv::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_store = std::make_unique<ResultDatabase>(m_dir.filePath("results.sqlite"));
    QVERIFY(m_store->open() && migrateSchema(*m_store));
    // The quotes, the comma, the semicolon and the line break force this field to be quoted in
    // both dialects.
    m_parts.push_back(MeasuredPart(2, 0.001).record("S'1, \"x\";\r\nnext"));
    // The semicolon in the plan's name is a separator in the decimal comma dialect.
    m_parts.push_back(MeasuredPart(1).record("2", "housing; B"));
    m_parts.push_back(MeasuredPart(2, 0.02).record("3"));
    // This sum is not the double 0.3, so a number written with too few digits reads back as
    // another value.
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
    m_large = std::make_unique<ResultDatabase>(m_dir.filePath("large.sqlite"));
    QVERIFY(m_large->open() && migrateSchema(*m_large));
    m_largeParts = largeParts(*m_large);
    QVERIFY2(!m_largeParts.empty(), qPrintable(m_large->problem()));
}

// A store of its own with the three parts, received as in the shared one.
std::unique_ptr<ResultDatabase> TestResultsCsv::smallStore(const QString& name) {
    auto store = std::make_unique<ResultDatabase>(m_dir.filePath(name));
    // QVERIFY returns without a value and cannot be used in a function that returns a pointer;
    // failure is a null pointer, which the callers check.
    if (!store->open() || !migrateSchema(*store))
        return nullptr;
    for (const PartRecord& part : m_received)
        if (!writeStationPart(*store, part))
            return nullptr;
    return store;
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
    const QByteArray text = exported(*m_store, {}, dialect);
    // The last row ends with CR LF like the others.
    QVERIFY2(text.endsWith("\r\n"), text.left(200));
    const QList<QList<QByteArray>> rows = readCsv(text, separator);
    QCOMPARE(rows[0].join(','), "part,serial,finished_utc,station,operator,plan,plan_sha256,"
                                "feature,quantity,unit,nominal,upper,lower,measured,deviation,"
                                "verdict");
    QSet<QByteArray> verdicts;
    compareRows(rows, m_received, dialect, &verdicts);
    // compareRows may have stopped early; the set of verdicts would then be incomplete and add a
    // second, misleading failure.
    if (QTest::currentTestFailed())
        return;
    // Every verdict as the export spells it, and none for a value without a tolerance.
    QCOMPARE(verdicts, (QSet<QByteArray>{"in", "OUT", "not measured", ""}));
}

void TestResultsCsv::filters_data() {
    QTest::addColumn<PartFilter>("filter");
    QTest::addColumn<QStringList>("serials");
    // The fields of the filter are plan, since, until and parts, and an empty one does not
    // restrict.
    QTest::newRow("plan") << PartFilter{"housing; B", {}, {}, {}} << QStringList{"2"};
    // Since includes its own time: part 2 finished at exactly day(2). Part 3 comes first because
    // it was received first.
    QTest::newRow("since") << PartFilter{{}, day(2), {}, {}} << QStringList{"3", "2"};
    QTest::newRow("plan and since") << PartFilter{"bracket", day(2), {}, {}} << QStringList{"3"};
    // Until excludes its own time, so the part finished at exactly day(2) is left out and only
    // that of day 1 remains.
    QTest::newRow("until") << PartFilter{{}, {}, day(2), {}} << QStringList{"S'1, \"x\";\r\nnext"};
    // The quote and the dashes are part of a name that no plan has, so nothing matches.
    QTest::newRow("no such plan") << PartFilter{"'; --", {}, {}, {}} << QStringList{};
}

void TestResultsCsv::filters() {
    QFETCH(PartFilter, filter);
    QFETCH(QStringList, serials);
    // A part has many rows; its serial is kept once, where it first appears, so the list shows the
    // order of the parts.
    QStringList seen;
    for (const QList<QByteArray>& row :
         readCsv(exported(*m_store, filter, CsvDialect::DecimalPoint), ','))
        if (row[1] != "serial" && !seen.contains(QString::fromUtf8(row[1])))
            seen.append(QString::fromUtf8(row[1]));
    QCOMPARE(seen, serials);

    PartFilter chosen;
    // Two parts with two circles each: 12 + 12 rows and the header make 25.
    chosen.parts = {m_parts[2].uuid, m_parts[0].uuid};
    const QList<QList<QByteArray>> rows =
        readCsv(exported(*m_store, chosen, CsvDialect::DecimalPoint), ',');
    QCOMPARE(rows.size(),
             1 + int(m_parts[0].characteristics.size() + m_parts[2].characteristics.size()));
}

void TestResultsCsv::manyBlocks_data() {
    QTest::addColumn<PartFilter>("filter");
    QTest::addColumn<CsvDialect>("dialect");
    QTest::newRow("every part") << PartFilter{} << CsvDialect::DecimalPoint;
    QTest::newRow("every second part, by plan")
        << PartFilter{"housing", {}, {}, {}} << CsvDialect::DecimalComma;
    // Part k finished k minutes after day(1), so this takes parts 400 to 1199: 800 parts, with 400
    // * 20 + 400 * 8 = 11,200 rows.
    QTest::newRow("a time range") << PartFilter{{},
                                                day(1).addSecs(60 * 400),
                                                day(1).addSecs(60 * 1200),
                                                {}}
                                  << CsvDialect::DecimalPoint;
    // The null UUID only marks this row; manyBlocks puts the UUIDs of three real parts in its
    // place.
    QTest::newRow("parts far apart, by UUID")
        << PartFilter{{}, {}, {}, {QUuid()}} << CsvDialect::DecimalPoint;
}

void TestResultsCsv::manyBlocks() {
    QFETCH(PartFilter, filter);
    QFETCH(CsvDialect, dialect);
    if (!filter.parts.isEmpty())
        filter.parts = {m_largeParts[1499].uuid, m_largeParts[3].uuid, m_largeParts[700].uuid};
    // The filter worked out again in plain code over the records. The parts stay in the order
    // written, so the three chosen by UUID are expected as 3, 700, 1499, although the filter names
    // 1499 first.
    std::vector<PartRecord> expected;
    for (const PartRecord& part : m_largeParts)
        if ((filter.plan.isEmpty() || part.plan.name == filter.plan) &&
            (!filter.since || part.finished >= *filter.since) &&
            (!filter.until || part.finished < *filter.until) &&
            (filter.parts.isEmpty() || filter.parts.contains(part.uuid)))
            expected.push_back(part);
    const char separator = dialect == CsvDialect::DecimalPoint ? ',' : ';';
    const QList<QList<QByteArray>> rows = readCsv(exported(*m_large, filter, dialect), separator);
    // A failed export arrives here as its "failed: " text, which lacks the 16 columns of a header.
    QVERIFY(!rows.isEmpty() && rows[0].size() == 16);
    compareRows(rows, expected, dialect);
}

void TestResultsCsv::aPartRecordedDuringTheExport() {
    const std::unique_ptr<ResultDatabase> store = smallStore("meanwhile.sqlite");
    QVERIFY(store);
    // A second connection to the same file, as a station that records while another program
    // exports.
    ResultDatabase station(store->where());
    QVERIFY(station.open());
    PartRecord later = MeasuredPart(2, 0.003).record("4");
    // The header is written first, then the parts' rows, read after the parts were listed.
    WatchedBuffer device([&](int write) {
        if (write == 2)
            QVERIFY(writeStationPart(station, later));
    });
    QVERIFY(!exported(*store, {}, CsvDialect::DecimalPoint, &device).startsWith("failed"));
    // The new part must be missing entirely; a single row of it would make the row count differ.
    compareRows(readCsv(device.data(), ','), m_received, CsvDialect::DecimalPoint);

    // A new export has the part, as the last one received. This also proves that it was really
    // written during the first export.
    std::vector<PartRecord> all = m_received;
    all.push_back(later);
    compareRows(readCsv(exported(*store, {}, CsvDialect::DecimalPoint), ','), all,
                CsvDialect::DecimalPoint);
}

void TestResultsCsv::aStoreGoneDuringTheExport() {
    const std::unique_ptr<ResultDatabase> store = smallStore("gone.sqlite");
    QVERIFY(store);
    // Gone from its folder once the header is written: the parts' rows cannot be read.
    WatchedBuffer device([&](int write) {
        if (write == 1)
            QVERIFY(QFile::rename(store->where(), m_dir.filePath("elsewhere.sqlite")));
    });
    const QByteArray result = exported(*store, {}, CsvDialect::DecimalPoint, &device);
    // The reason begins with the path of the store, so the user learns which file could not be
    // read.
    QVERIFY2(result.startsWith("failed: " + store->where().toUtf8()), result);
    QCOMPARE(readCsv(device.data(), ',').size(), 1); // the header alone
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
        // Newest goes by the time finished and not received: row 1 is the part of day 3, though it
        // was written to the store first.
        const PartRecord& part = m_parts[3 - i];
        QCOMPARE(rows[i][0], part.uuid.toString(QUuid::WithoutBraces).toLatin1());
        QCOMPARE(QString::fromUtf8(rows[i][1]), part.serial);
        QCOMPARE(QString::fromUtf8(rows[i][8]), partVerdictName(part.verdict()));
        QCOMPARE(rows[i][9].toInt(), part.outCount());
    }
}

void TestResultsCsv::aFailingDeviceIsReported_data() {
    QTest::addColumn<qint64>("limit");
    // The header is 127 characters and its line end, so 100 bytes end within it.
    QTest::newRow("within the header") << qint64(100);
    // A row has at least the 36 characters of its UUID and the 64 of its hash, so the device fails
    // before row 1000 of 21,000, with most of the store still unread.
    QTest::newRow("within the rows, while they are read") << qint64(100000);
}

void TestResultsCsv::aFailingDeviceIsReported() {
    QFETCH(qint64, limit);
    FailingDevice device(limit);
    // The export returns its problem, so this passes only if the failure is reported.
    QVERIFY(exportCsv(*m_large, {}, CsvDialect::DecimalPoint, device));
    // The device got every byte up to its limit.
    QCOMPARE(device.written.size(), limit);
    // The same device is already full, so another export to it must fail as well.
    QVERIFY(exportCsv(*m_large, {}, CsvDialect::DecimalPoint, device));
    // The export after it is whole.
    compareRows(readCsv(exported(*m_large, {}, CsvDialect::DecimalPoint), ','), m_largeParts,
                CsvDialect::DecimalPoint);
}

QTEST_GUILESS_MAIN(TestResultsCsv)
#include "tst_resultscsv.moc"
