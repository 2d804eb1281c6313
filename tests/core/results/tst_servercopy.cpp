/*
 * Runs a ResultsStation against a real PostgreSQL server that is stopped, already holds the part,
 * or is replaced by a mute port. record() waits until the parts are in the station's own store;
 * copying goes on in the background and is followed through waitingForServer() and
 * serverProblem(). init() makes a new database with its tables and moves on to new local paths for
 * each test. Without PostgreSQL the whole class is skipped.
 */
#include "core/results/partstore.h"
#include "core/results/resultdatabase.h"
#include "core/results/resultschema.h"
#include "core/results/resultsstation.h"
#include "core/results/stationwriter.h"
#include "measuredpart.h"
#include "postgresserver.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

// Parts copied from the station to the shop's server in the background:
// a server that stops takes the waiting parts when it is back, each exactly
// once, and a server that does not answer never holds up the recording.
class TestServerCopy : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void serverStoppedWhileCopying();
    void aCopyCutShortIsNotDoubled();
    void aServerThatDoesNotAnswerHoldsUpNothing();

  private:
    StationPaths paths() const {
        return {m_dir.filePath(QString("station%1.sqlite").arg(m_round)),
                m_dir.filePath(QString("pending%1").arg(m_round))};
    }
    // Dereferenced without a check, so the server's URI must be one that readServerUri() accepts.
    ServerAddress address() const { return *readServerUri(m_server.uri(m_database)).address; }
    // How often each of the parts is on the server: the counts, in order.
    QList<int> copiesOnServer(const std::vector<QUuid>& parts);
    void record(ResultsStation& station, std::vector<QUuid>& parts, int count);

    QTemporaryDir m_dir;
    PostgresServer m_server;
    // Raised by init(); it numbers the database, the store and the pending folder of a test.
    int m_round = 0;
    QString m_database;
};

void TestServerCopy::initTestCase() {
    // A skip in initTestCase() skips all tests of the class.
    if (!m_server.unavailable().isEmpty())
        QSKIP(qPrintable("no PostgreSQL server: " + m_server.unavailable()));
    QVERIFY2(m_server.start(), qPrintable(m_server.output()));
}

void TestServerCopy::init() {
    m_database = QString("shop%1").arg(++m_round);
    QVERIFY2(m_server.sql("CREATE DATABASE " + m_database), qPrintable(m_server.output()));
    ResultDatabase server(address());
    // The tables are made before any station connects to this database.
    QVERIFY2(server.open() && migrateSchema(server), qPrintable(server.problem()));
}

// Gives one count per part in the order asked for, and an empty list when the server cannot be
// reached. An empty list matches no expected result, so a waiting comparison simply tries again.
QList<int> TestServerCopy::copiesOnServer(const std::vector<QUuid>& parts) {
    ResultDatabase server(address());
    if (!server.open())
        return {};
    QSqlQuery query(server.db());
    QList<int> counts;
    for (const QUuid& uuid : parts) {
        execute(query, "SELECT COUNT(*) FROM part WHERE uuid = ?",
                {uuid.toString(QUuid::WithoutBraces)});
        counts.append(query.next() ? query.value(0).toInt() : -1);
    }
    return counts;
}

// Records count more parts and appends their uuids to the list. Serials go on from the list's
// length: after 3 parts, the next 4 get the numbers 4 to 7. The spy is new on each call and so
// counts only this call's parts.
void TestServerCopy::record(ResultsStation& station, std::vector<QUuid>& parts, int count) {
    QSignalSpy recorded(&station, &ResultsStation::partRecorded);
    const MeasuredPart measured(4, 0.001);
    for (int i = 0; i < count; ++i) {
        const PartRecord part = measured.record(QString::number(parts.size() + 1));
        station.record(part);
        parts.push_back(part.uuid);
    }
    QTRY_COMPARE_WITH_TIMEOUT(recorded.size(), count, 30000);
}

void TestServerCopy::serverStoppedWhileCopying() {
    ResultsStation station(paths());
    QSignalSpy waiting(&station, &ResultsStation::waitingForServerChanged);
    station.setServer(address(), 100ms);
    std::vector<QUuid> parts;
    record(station, parts, 3);
    QTRY_COMPARE_WITH_TIMEOUT(copiesOnServer(parts), QList<int>(3, 1), 30000);
    // Waited for separately: a part can be on the server a moment before it leaves the station's
    // queue.
    QTRY_COMPARE_WITH_TIMEOUT(station.waitingForServer(), 0, 30000);

    QVERIFY2(m_server.stop(), qPrintable(m_server.output()));
    // Must finish with the server down, as recording needs only the local store.
    record(station, parts, 4);
    QTRY_COMPARE_WITH_TIMEOUT(station.waitingForServer(), 4, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!station.serverProblem().isEmpty(), 30000);
    // The problem begins with the server's URI, so that it is clear which server is meant.
    QVERIFY2(station.serverProblem().startsWith(m_server.uri(m_database) + ": "),
             qPrintable(station.serverProblem()));
    QCOMPARE(waiting.last()[0].toInt(), 4);

    QVERIFY2(m_server.start(), qPrintable(m_server.output()));
    // The station is not told that the server is back; its copier has to find out by trying again.
    QTRY_COMPARE_WITH_TIMEOUT(station.waitingForServer(), 0, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(station.serverProblem(), QString(), 30000);
    // Seven ones: the 3 parts from before the stop and the 4 recorded during it, each there once.
    QCOMPARE(copiesOnServer(parts), QList<int>(7, 1));
    QCOMPARE(waiting.last()[0].toInt(), 0);
}

void TestServerCopy::aCopyCutShortIsNotDoubled() {
    // The server committed the part, but the station's queue still holds it,
    // as when the copy is cut off between the two.
    const PartRecord part = MeasuredPart().record("cut");
    {
        ResultDatabase station(paths().store);
        QVERIFY(station.open() && migrateSchema(station) && writeStationPart(station, part));
        ResultDatabase server(address());
        QVERIFY(server.open() && writeStationPart(server, part));
        QSqlQuery query(server.db());
        // writeStationPart() queues a part for copying in whichever database it writes to. That
        // row is removed here, so that the server looks as if a copier had written the part.
        QVERIFY(query.exec("DELETE FROM server_queue"));
    }
    ResultsStation station(paths());
    station.setServer(address(), 100ms);
    // The queue empties only if the copier takes a part already on the server as done.
    QTRY_COMPARE_WITH_TIMEOUT(station.waitingForServer(), 0, 30000);
    QCOMPARE(copiesOnServer({part.uuid}), QList<int>{1});
}

void TestServerCopy::aServerThatDoesNotAnswerHoldsUpNothing() {
    // A port that takes connections but never says a word.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and the system picks a free one; getsockname() reads back which.
    // The size must hold the length of the structure before that call.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof local;
    QVERIFY(bind(listener, reinterpret_cast<sockaddr*>(&local), size) == 0);
    // The system completes connections for a listening socket by itself. As accept() is never
    // called, the client connects and then waits for an answer in vain.
    QVERIFY(listen(listener, 16) == 0);
    QVERIFY(getsockname(listener, reinterpret_cast<sockaddr*>(&local), &size) == 0);
    // Six seconds leave time to record the three parts before the first attempt gives up.
    const QString silent = QString("postgresql://postgres@127.0.0.1:%1/shop?connect_timeout=6")
                               .arg(ntohs(local.sin_port));

    {
        ResultsStation station(paths());
        station.setServer(*readServerUri(silent).address, 100ms);
        std::vector<QUuid> parts;
        // Recorded while the copier still waits for the server's first word.
        record(station, parts, 3);
        // Still no problem reported, which shows that the recording did not wait for the time-out.
        QCOMPARE(station.serverProblem(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(station.serverProblem().contains("timeout"), 30000);
        // A failed attempt must leave the parts in the queue.
        QCOMPARE(station.waitingForServer(), 3);
    }
    // Closed after the block, so the port still takes connections until the station is gone.
    close(listener);
}

QTEST_GUILESS_MAIN(TestServerCopy)
#include "tst_servercopy.moc"
