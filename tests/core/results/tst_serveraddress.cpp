/*
 * Reads server URIs with readServerUri() and checks the connection fields they yield or the reason
 * they are refused. The last test takes the same rules through the stored setting:
 * setConfiguredServer() checks before it stores, and configuredServer() checks again when it
 * reads. clearUserStore() runs before each test, so that a setting saved earlier cannot leak into
 * the next one.
 */
#include "core/common/userstore.h"
#include "core/results/serveraddress.h"
#include "userstorereset.h"

#include <QTest>

// The shop's server named by a libpq URI: what goes to the connection, and a
// password refused wherever it stands, in the settings too.
class TestServerAddress : public QObject {
    Q_OBJECT
  private slots:
    void init() { clearUserStore(); }
    void readUri_data();
    void readUri();
    void refused_data();
    void refused();
    void theSettingRefusesAPassword();
};

void TestServerAddress::readUri_data() {
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("options");
    // Added when the URI names no time-out of its own. It is written without quotes, unlike the
    // options taken from the URI.
    const QString timeout = QString("connect_timeout=%1").arg(serverConnectTimeoutSeconds);
    QTest::newRow("full") << "postgresql://station@db.shop:5433/results"
                          << "db.shop" << 5433 << "results"
                          << "station" << QStringList{timeout};
    // A port left out is read as -1 and a user left out as an empty text.
    QTest::newRow("short scheme, no port") << "postgres://db/results"
                                           << "db" << -1 << "results"
                                           << "" << QStringList{timeout};
    // With nothing between the slashes, host and user come from the query. They then fill their
    // own fields and do not turn up among the options.
    QTest::newRow("socket folder in the query")
        << "postgresql:///results?host=/run/postgresql&user=qs"
        << "/run/postgresql" << -1 << "results"
        << "qs" << QStringList{timeout};
    // The URI's own time-out replaces the default, and the options keep the order of the URI.
    QTest::newRow("own time-out and TLS")
        << "postgresql://db/r?sslmode=verify-full&connect_timeout=2"
        << "db" << -1 << "r"
        << "" << QStringList{"sslmode='verify-full'", "connect_timeout='2'"};
    // The value is set in single quotes with the inner quote escaped, so a'b is passed on as
    // 'a\'b'.
    QTest::newRow("quote in a value") << "postgresql://db/r?application_name=a'b"
                                      << "db" << -1 << "r"
                                      << "" << QStringList{"application_name='a\\'b'", timeout};
}

void TestServerAddress::readUri() {
    QFETCH(QString, uri);
    const ServerAddressReading reading = readServerUri(uri);
    QVERIFY2(reading.address, qPrintable(reading.error));
    // The text is kept exactly as given, next to the fields read from it.
    QCOMPARE(reading.address->uri, uri);
    QTEST(reading.address->host, "host");
    QTEST(reading.address->port, "port");
    QTEST(reading.address->database, "database");
    QTEST(reading.address->user, "user");
    QTEST(reading.address->options, "options");
}

// The second column is only a fragment that the error must contain, so the full wording can
// change.
void TestServerAddress::refused_data() {
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("reason");
    QTest::newRow("password in the user part") << "postgresql://station:secret@db/r"
                                               << "password";
    QTest::newRow("password parameter") << "postgresql://db/r?password=secret"
                                        << "password";
    // The keyword form is valid for libpq itself, but only URIs are taken here.
    QTest::newRow("not a URI") << "host=db dbname=r"
                               << "no postgresql:// URI";
    QTest::newRow("a file") << "/var/lib/results.sqlite"
                            << "no postgresql:// URI";
    QTest::newRow("port no number") << "postgresql:///r?port=x"
                                    << "no number";
    // Qt separates connection options by semicolons, so one inside a value would cut the option in
    // two.
    QTest::newRow("semicolon in a value") << "postgresql://db/r?options=a;b"
                                          << "semicolon";
}

void TestServerAddress::refused() {
    QFETCH(QString, uri);
    QFETCH(QString, reason);
    const ServerAddressReading reading = readServerUri(uri);
    QVERIFY(!reading.address);
    QVERIFY2(reading.error.contains(reason), qPrintable(reading.error));
}

void TestServerAddress::theSettingRefusesAPassword() {
    // With nothing set there is neither an address nor an error, which differs from a setting that
    // was refused.
    QCOMPARE(configuredServer().address, std::nullopt);
    QCOMPARE(configuredServer().error, QString());

    // No value returned means the address was accepted; otherwise the text returned is the
    // refusal.
    QCOMPARE(setConfiguredServer("postgresql://station@db/results"), std::nullopt);
    QCOMPARE(loadResultsServer(), "postgresql://station@db/results");
    QCOMPARE(configuredServer().address->host, "db");

    const std::optional<QString> refusal = setConfiguredServer("postgresql://station:pw@db/r");
    // The refusal has to name the file from which libpq reads passwords.
    QVERIFY(refusal && refusal->contains("~/.pgpass"));
    QCOMPARE(loadResultsServer(), "postgresql://station@db/results"); // nothing stored

    // One written into the file by hand is not used.
    storeResultsServer("postgresql://station:pw@db/r");
    QVERIFY(!configuredServer().address);
    // The error names the setting, so that the user can find the entry to correct.
    QVERIFY(configuredServer().error.contains("results/server"));

    // An empty text is accepted and clears the setting.
    QCOMPARE(setConfiguredServer(QString()), std::nullopt);
    QCOMPARE(loadResultsServer(), QString());
}

QTEST_GUILESS_MAIN(TestServerAddress)
#include "tst_serveraddress.moc"
