/*
 * Writes parts with writeStationPart(), lets a ServerCopier carry them from the station's SQLite
 * file to PostgreSQL, and reads both sides back with the same functions. init() gives each test a
 * new file name and, where a server can be had, a new database, so that no test sees another's
 * rows. It makes no tables: a test has to call migrateSchema() before it writes. Tests that need
 * PostgreSQL skip themselves without it, and the others run on SQLite alone.
 */
#include "core/results/partquery.h"
#include "core/results/partstore.h"
#include "core/results/resultdatabase.h"
#include "core/results/resultschema.h"
#include "core/results/servercopier.h"
#include "core/results/stationwriter.h"
#include "measuredpart.h"
#include "postgresserver.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

// The store's one schema on both back ends: parts written whole or not at
// all, read back as they were written, texts stored as typed, and a
// server's tables made and checked.
class TestResultStore : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void sameRowsFromBothBackEnds();
    void aPartWrittenTwiceIsStoredOnce();
    void aPartIsWrittenWholeOrNotAtAll();
    void schemaVersions();
    void stationRoleNeedsOnlyInsertAndSelect();

  private:
    std::unique_ptr<ResultDatabase> openServer(const QString& user = "postgres");
    qint64 count(ResultDatabase& database, const QString& table);

    // One folder for all tests, which is why the file names in it are numbered.
    QTemporaryDir m_dir;
    QString m_station;
    PostgresServer m_server;
    // Counts the calls of init() and numbers both the SQLite file and the server database.
    int m_databases = 0;
    QString m_database;
};

namespace {

// Parts whose texts and numbers a careless store would change.
std::vector<PartRecord> awkwardParts() {
    std::vector<PartRecord> parts;
    // Ends the string and the statement if the serial is pasted into the SQL instead of being
    // bound.
    parts.push_back(MeasuredPart(4, 0.001).record("'); DROP TABLE part; --"));
    // Letters outside ASCII, quotes, a semicolon and a CR LF pair, which must come back without
    // being re-encoded or normalised.
    parts.push_back(MeasuredPart(2, 0.002).record("Ø 12 \"Welle\";\r\nzwei", "Gehäuse; A"));
    PartRecord exact = MeasuredPart(4).record("exact");
    // The sum is 0.30000000000000004, which needs 17 significant digits; written with 15 it would
    // come back as 0.3.
    exact.characteristics[0].measured = 0.1 + 0.2;
    exact.characteristics[1].measured = -1.0 / 3.0;
    // The smallest positive double. A store that rounds or goes through a narrower type turns it
    // into 0.
    exact.characteristics[2].deviation = 5e-324;
    exact.operatorName = "O'Brien\\";
    parts.push_back(exact);
    return parts;
}

} // namespace

void TestResultStore::initTestCase() {
    QVERIFY(m_dir.isValid());
    // An empty text means that a server can be used. Without one this does not skip, because a
    // skip here would take the SQLite tests along.
    if (m_server.unavailable().isEmpty())
        QVERIFY2(m_server.start(), qPrintable(m_server.output()));
}

void TestResultStore::init() {
    // Raised here for both names: station3.sqlite goes with the database kelvot3.
    m_station = m_dir.filePath(QString("station%1.sqlite").arg(++m_databases));
    if (!m_server.unavailable().isEmpty())
        return;
    m_database = QString("kelvot%1").arg(m_databases);
    QVERIFY2(m_server.sql("CREATE DATABASE " + m_database), qPrintable(m_server.output()));
}

// Returns null when the address cannot be read or the connection fails, so callers check the
// pointer before they use it.
std::unique_ptr<ResultDatabase> TestResultStore::openServer(const QString& user) {
    const ServerAddressReading reading = readServerUri(m_server.uri(m_database, user));
    if (!reading.address)
        return nullptr;
    auto database = std::make_unique<ResultDatabase>(*reading.address);
    if (!database->open())
        return nullptr;
    return database;
}

// Gives -1 when the query fails, for instance on a missing table, so that an expected 0 also
// proves the table exists. The table name is joined into the SQL because names cannot be bound;
// pass fixed names only.
qint64 TestResultStore::count(ResultDatabase& database, const QString& table) {
    QSqlQuery query(database.db());
    return query.exec("SELECT COUNT(*) FROM " + table) && query.next() ? query.value(0).toLongLong()
                                                                       : -1;
}

void TestResultStore::sameRowsFromBothBackEnds() {
    if (!m_server.unavailable().isEmpty())
        QSKIP(qPrintable("no PostgreSQL server: " + m_server.unavailable()));
    const std::vector<PartRecord> parts = awkwardParts();
    {
        // The block closes this connection before the copier opens the same file.
        ResultDatabase station(m_station);
        QVERIFY(station.open() && migrateSchema(station));
        for (const PartRecord& part : parts)
            QVERIFY2(writeStationPart(station, part), qPrintable(station.problem()));
    }
    std::unique_ptr<ResultDatabase> server = openServer();
    // The server's tables have to be there before the copier starts to write into them.
    QVERIFY(server && migrateSchema(*server));

    ServerCopier copier(m_station, *readServerUri(m_server.uri(m_database)).address, 100ms);
    // The wait ends once the station's queue is empty, which means that all parts have been
    // copied.
    QTRY_COMPARE_WITH_TIMEOUT(copier.waiting(), 0, 30000);
    QCOMPARE(copier.problem(), QString());

    ResultDatabase station(m_station);
    QVERIFY(station.open());
    // Both stores go through the same checks, so a difference between the back ends shows up as a
    // failure on one of them.
    for (ResultDatabase* database : {&station, server.get()}) {
        for (const PartRecord& part : parts) {
            const std::optional<PartRecord> back = readPart(*database, part.uuid);
            QVERIFY2(back, qPrintable(database->where()));
            QCOMPARE(*back, part);
        }
        QCOMPARE(count(*database, "part"), qint64(parts.size()));
        QCOMPARE(count(*database, "plan_version"), 2); // the first and last share "bracket"
    }
    // The lists read the same, newest first.
    QSqlQuery fromStation = queryParts(station, {});
    QSqlQuery fromServer = queryParts(*server, {});
    int rows = 0;
    while (fromStation.next()) {
        QVERIFY(fromServer.next());
        if (rows == 0)
            QCOMPARE(fromStation.value(PartsSerial).toString(), parts.back().serial);
        // Compared as text, because the two database drivers may return the same column in
        // different types.
        for (int column = 0; column < PartsColumnCount; ++column)
            QCOMPARE(fromServer.value(column).toString(), fromStation.value(column).toString());
        ++rows;
    }
    QCOMPARE(rows, int(parts.size()));
}

// Writing a part again must succeed, not fail: a part offered a second time could otherwise never
// be finished. Nor may it add a row anywhere, including the queue for the server.
void TestResultStore::aPartWrittenTwiceIsStoredOnce() {
    ResultDatabase station(m_station);
    QVERIFY(station.open() && migrateSchema(station));
    const PartRecord part = MeasuredPart().record("7");
    QVERIFY(writeStationPart(station, part));
    QVERIFY(writeStationPart(station, part));
    QCOMPARE(count(station, "part"), 1);
    QCOMPARE(count(station, "measurement"), qint64(part.characteristics.size()));
    QCOMPARE(count(station, "server_queue"), 1);
}

void TestResultStore::aPartIsWrittenWholeOrNotAtAll() {
    ResultDatabase station(m_station);
    QVERIFY(station.open() && migrateSchema(station));
    QSqlQuery query(station.db());
    // Refuses one measurement in the middle of the part. ABORT undoes only the failing statement
    // and leaves the transaction's earlier rows in place, so the zero counts below hold only if
    // writeStationPart() rolls the whole transaction back.
    QVERIFY(query.exec("CREATE TRIGGER refuse BEFORE INSERT ON measurement WHEN NEW.position = 9 "
                       "BEGIN SELECT RAISE(ABORT, 'refused here'); END"));
    QVERIFY(!writeStationPart(station, MeasuredPart().record("8")));
    QVERIFY2(station.problem().startsWith(m_station + ": ") &&
                 station.problem().contains("refused here"),
             qPrintable(station.problem()));
    for (const char* table :
         {"plan_version", "characteristic", "part", "measurement", "server_queue"})
        QCOMPARE(count(station, table), 0);
}

// Walks one file through its states: without tables it has version 0 and fails the check, after
// migrating it passes, and with a version from the future it is refused.
void TestResultStore::schemaVersions() {
    ResultDatabase station(m_station);
    QVERIFY(station.open());
    QCOMPARE(schemaVersion(station), 0);
    QVERIFY(!checkSchema(station));
    QVERIFY2(station.problem().contains("no Kelvot tables"), qPrintable(station.problem()));
    QVERIFY(migrateSchema(station));
    QCOMPARE(schemaVersion(station), resultSchemaVersion);
    QVERIFY(migrateSchema(station)); // nothing left to do
    QVERIFY(checkSchema(station));

    QSqlQuery query(station.db());
    // Stands for a store made by a newer program. Migrating must refuse it, just as the check
    // does.
    QVERIFY(query.exec("UPDATE schema_version SET version = 99"));
    QVERIFY(!migrateSchema(station));
    QVERIFY2(station.problem().contains("newer"), qPrintable(station.problem()));
    QVERIFY(!checkSchema(station));
}

void TestResultStore::stationRoleNeedsOnlyInsertAndSelect() {
    if (!m_server.unavailable().isEmpty())
        QSKIP(qPrintable("no PostgreSQL server: " + m_server.unavailable()));
    {
        std::unique_ptr<ResultDatabase> server = openServer();
        QVERIFY(server && migrateSchema(*server));
    }
    // GRANT on ALL TABLES covers only tables that exist already, hence the migration above. The
    // right to the sequences is needed for row ids that the server hands out on insert.
    QVERIFY2(m_server.sql("CREATE ROLE station LOGIN; "
                          "GRANT SELECT, INSERT ON ALL TABLES IN SCHEMA public TO station; "
                          "GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO station;",
                          m_database),
             qPrintable(m_server.output()));
    {
        ResultDatabase station(m_station);
        QVERIFY(station.open() && migrateSchema(station));
        QVERIFY(writeStationPart(station, MeasuredPart().record("9")));
    }
    ServerCopier copier(m_station, *readServerUri(m_server.uri(m_database, "station")).address,
                        100ms);
    QTRY_COMPARE_WITH_TIMEOUT(copier.waiting(), 0, 30000);
    std::unique_ptr<ResultDatabase> server = openServer("station");
    QVERIFY(server);
    QCOMPARE(count(*server, "part"), 1);
    // The role may not change the tables.
    QSqlQuery query(server->db());
    // Only the owner may drop a table, and these belong to the user who migrated them.
    QVERIFY(!query.exec("DROP TABLE measurement"));
    // Roles belong to the whole server, not to one database, so this one would outlive the test.
    // Its grants go first, since DROP ROLE fails while any are left.
    QVERIFY2(m_server.sql("DROP OWNED BY station; DROP ROLE station;", m_database),
             qPrintable(m_server.output()));
}

QTEST_GUILESS_MAIN(TestResultStore)
#include "tst_resultstore.moc"
