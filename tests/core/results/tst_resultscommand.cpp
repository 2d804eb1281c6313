/*
 * Tests the results command by calling runResultsCommand in this process. run() passes the
 * arguments, catches both outputs in buffers and returns them with the exit code. initTestCase
 * must come first, as Qt Test ensures: it writes two parts into the store that a command without
 * --store opens, and the later tests list and export them. The server test writes the same parts
 * to a PostgreSQL database and expects the same export from there.
 */
#include "core/results/resultdatabase.h"
#include "core/results/resultschema.h"
#include "core/results/resultscommand.h"
#include "core/results/resultscsv.h"
#include "core/results/stationwriter.h"
#include "csvreader.h"
#include "measuredpart.h"
#include "postgresserver.h"
#include "testfiles.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

// `kelvot results`: list and export of the station's store or a server,
// the server's tables made, and every request it cannot serve refused with
// exit code 2 and the reason.
class TestResultsCommand : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void listAndExportTheStationsStore();
    void exportToAFile();
    void refused_data();
    void refused();
    void initServerAndExportFromIt();

  private:
    // The two outputs are kept apart, so that a test can demand that one of them stays empty.
    struct Run {
        int exitCode;
        QByteArray out;
        QByteArray err;
    };
    Run run(const QStringList& arguments);

    QTemporaryDir m_dir;
    QString m_store;
    // In the order written: first the part of plan bracket, then the one of plan housing, which is
    // the newer.
    std::vector<PartRecord> m_parts;
};

TestResultsCommand::Run TestResultsCommand::run(const QStringList& arguments) {
    QBuffer out;
    QBuffer err;
    // The buffers must be open before the command runs, since a closed QBuffer takes no text.
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    const int exitCode = runResultsCommand(arguments, out, err);
    return {exitCode, out.data(), err.data()};
}

void TestResultsCommand::initTestCase() {
    QVERIFY(m_dir.isValid());
    // The station's store where Kelvot keeps it: the user's data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath("share")));
    // This must be the file that a command without --store finds through the variable set above.
    // The variable has to be set before the first command runs, or the tests would look into the
    // real user's data folder.
    m_store = m_dir.filePath("share/Kelvot/results.sqlite");
    ResultDatabase store(m_store);
    // The tables must be made before the first part is written, and they can be made only once the
    // store is open.
    QVERIFY(store.open() && migrateSchema(store));
    m_parts = {MeasuredPart(2).record("1"), MeasuredPart(1).record("2", "housing")};
    for (const PartRecord& part : m_parts)
        QVERIFY(writeStationPart(store, part));
}

void TestResultsCommand::listAndExportTheStationsStore() {
    const Run list = run({"list"});
    QCOMPARE(list.exitCode, 0);
    QCOMPARE(list.err, QByteArray());
    QList<QList<QByteArray>> rows = readCsv(list.out, ',');
    // The header and one row for each of the two parts.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[1][1], "2"); // newest first

    const Run exported = run({"export", "--plan", "bracket", "--format", "csv-comma"});
    QCOMPARE(exported.exitCode, 0);
    // The decimal comma takes the comma for numbers, so this format separates its fields with
    // semicolons.
    rows = readCsv(exported.out, ';');
    // The filter leaves the part with two circles: 4 * 2 + 4 = 12 characteristics and the header
    // make 13 rows.
    QCOMPARE(rows.size(), 1 + int(m_parts[0].characteristics.size()));
    QCOMPARE(rows[0][0], "part");
    // Row 0 is the header, so row 3 is characteristic 2, the diameter of C1.
    QCOMPARE(rows[3][11], "0,01"); // C1's upper limit with a decimal comma

    // Filters can be combined; the early date excludes nothing, so the UUID alone decides what
    // comes out.
    const Run one = run({"export", "--part", m_parts[1].uuid.toString(), "--since", "2000-01-01"});
    QCOMPARE(one.exitCode, 0);
    QCOMPARE(readCsv(one.out, ',').size(), 1 + int(m_parts[1].characteristics.size()));
    const Run later = run({"export", "--since", "2999-01-01T00:00"});
    // An export that matches no part still has its header.
    QCOMPARE(readCsv(later.out, ',').size(), 1);
}

void TestResultsCommand::exportToAFile() {
    const QString path = m_dir.filePath("parts.csv");
    const Run toFile = run({"export", "--store", m_store, "--out", path});
    QCOMPARE(toFile.exitCode, 0);
    QCOMPARE(toFile.out, QByteArray());
    // The file holds the same bytes that a plain export prints, and --store with the default path
    // changes nothing.
    QCOMPARE(readFile(path), run({"export"}).out);
}

void TestResultsCommand::refused_data() {
    QTest::addColumn<QStringList>("arguments");
    // A piece of the expected message, not the whole of it.
    QTest::addColumn<QString>("reason");
    QTest::newRow("no command") << QStringList{} << "expects list, export";
    QTest::newRow("unknown command") << QStringList{"purge"} << "unknown command 'purge'";
    QTest::newRow("unknown option") << QStringList{"list", "--bogus"} << "bogus";
    // A well-formed UUID, so that the report rows are refused for their own reason and not for a
    // malformed --part.
    const QString uuid = QUuid::createUuid().toString();
    QTest::newRow("report of no part") << QStringList{"report"} << "report expects one part";
    QTest::newRow("report of two parts")
        << QStringList{"report", "--part", uuid, "--part", uuid} << "report expects one part";
    QTest::newRow("report of a plan")
        << QStringList{"report", "--part", uuid, "--plan", "bracket"} << "report takes no --plan";
    // The arguments are in order here; what is lacking is the window system, as QTEST_GUILESS_MAIN
    // starts no GUI application.
    QTest::newRow("report without its drawing")
        << QStringList{"report", "--part", uuid} << "window system";
    QTest::newRow("format") << QStringList{"export", "--format", "xlsx"} << "csv or csv-comma";
    QTest::newRow("since") << QStringList{"list", "--since", "yesterday"} << "--since";
    QTest::newRow("part") << QStringList{"export", "--part", "17"} << "UUID";
    QTest::newRow("a store that is not there")
        << QStringList{"list", "--store", "/nowhere/results.sqlite"} << "/nowhere/results.sqlite";
    // The reason must speak of the password in the URI, not of a failed connection to the host.
    QTest::newRow("a password") << QStringList{"list", "--store", "postgresql://u:secret@db/r"}
                                << "password";
    QTest::newRow("init-server without URI") << QStringList{"init-server"} << "one postgresql://";
    QTest::newRow("init-server of a file")
        << QStringList{"init-server", "results.sqlite"} << "no postgresql:// URI";
    // The default store can be read, so this refusal comes from the output path alone.
    QTest::newRow("a file that cannot be written")
        << QStringList{"export", "--out", "/nowhere/parts.csv"} << "/nowhere/parts.csv";
}

void TestResultsCommand::refused() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    const Run refusal = run(arguments);
    QCOMPARE(refusal.exitCode, 2);
    // Whoever reads the output of a refused command gets nothing, rather than a part of a table.
    QCOMPARE(refusal.out, QByteArray());
    QVERIFY2(refusal.err.startsWith("kelvot results: ") && refusal.err.contains(reason.toUtf8()),
             refusal.err);
}

void TestResultsCommand::initServerAndExportFromIt() {
    PostgresServer server;
    // Without PostgreSQL on the machine the test is skipped and not failed.
    if (!server.unavailable().isEmpty())
        QSKIP(qPrintable("no PostgreSQL server: " + server.unavailable()));
    QVERIFY2(server.start(), qPrintable(server.output()));
    QVERIFY2(server.sql("CREATE DATABASE shop"), qPrintable(server.output()));
    const QString uri = server.uri("shop");

    // No tables yet: refused with what to do.
    Run refusal = run({"list", "--store", uri});
    QCOMPARE(refusal.exitCode, 2);
    QVERIFY2(refusal.err.contains("init-server"), refusal.err);

    const Run init = run({"init-server", uri});
    QCOMPARE(init.exitCode, 0);
    QVERIFY2(init.out.contains("ready"), init.out);
    {
        // The block ends this connection's object before the command reads the same database.
        ResultDatabase shop(*readServerUri(uri).address);
        QVERIFY(shop.open());
        for (const PartRecord& part : m_parts)
            QVERIFY(writeStationPart(shop, part));
    }
    const Run fromServer = run({"export", "--store", uri});
    QCOMPARE(fromServer.exitCode, 0);
    // The parts were written in the same order as in the station's store, so the two exports must
    // agree byte for byte.
    QCOMPARE(fromServer.out, run({"export"}).out);
    QCOMPARE(run({"init-server", uri}).exitCode, 0); // nothing left to make
}

QTEST_GUILESS_MAIN(TestResultsCommand)
#include "tst_resultscommand.moc"
