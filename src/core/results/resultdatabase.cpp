#include "core/results/resultdatabase.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Qt keeps connections in one registry for the whole process, and adding a name already in use
// replaces the older connection. The atomic counter gives each object its own name on any thread.
QString uniqueConnectionName() {
    static QAtomicInt next;
    return QString("kelvot-results-%1").arg(next.fetchAndAddRelaxed(1));
}

const char* driverName(ResultDatabase::Backend backend) {
    return backend == ResultDatabase::Backend::SQLite ? "QSQLITE" : "QPSQL";
}

const char* driverPackage(ResultDatabase::Backend backend) {
    return backend == ResultDatabase::Backend::SQLite ? "libqt6sql6-sqlite" : "libqt6sql6-psql";
}

// A writer waits for the other connection of the station (the copying
// thread's) rather than failing at once.
constexpr int sqliteBusyMs = 10000;

} // namespace

ResultDatabase::ResultDatabase(const QString& sqlitePath)
    : m_name(uniqueConnectionName()), m_backend(Backend::SQLite), m_where(sqlitePath) {
    // Without the driver m_db stays invalid, which open() reports and the destructor takes as
    // nothing to remove.
    if (QSqlDatabase::isDriverAvailable(driverName(m_backend))) {
        m_db = QSqlDatabase::addDatabase(driverName(m_backend), m_name);
        m_db.setDatabaseName(sqlitePath);
        m_db.setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1").arg(sqliteBusyMs));
    }
}

ResultDatabase::ResultDatabase(const ServerAddress& server)
    : m_name(uniqueConnectionName()), m_backend(Backend::PostgreSQL), m_where(server.uri) {
    if (QSqlDatabase::isDriverAvailable(driverName(m_backend))) {
        m_db = QSqlDatabase::addDatabase(driverName(m_backend), m_name);
        m_db.setHostName(server.host);
        m_db.setPort(server.port);
        m_db.setDatabaseName(server.database);
        m_db.setUserName(server.user);
        m_db.setConnectOptions(server.options.join(';'));
    }
}

ResultDatabase::~ResultDatabase() {
    if (!m_db.isValid())
        return;
    m_db.close();
    // Qt wants no QSqlDatabase copy left when a connection is removed, so the member lets go
    // first. Queries on this connection, such as a PartWriter's, should be gone by then as well.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

bool ResultDatabase::open() {
    if (!m_db.isValid())
        return fail(QString("Qt's %1 driver is not installed (package %2)")
                        .arg(driverName(m_backend), driverPackage(m_backend)));
    if (m_backend == Backend::SQLite && !QDir().mkpath(QFileInfo(m_where).absolutePath()))
        return fail(QString("its folder cannot be made"));
    if (!m_db.open())
        return fail(m_db.lastError());
    if (m_backend == Backend::PostgreSQL)
        return true;
    // Write-ahead: the copying thread reads while a part is written, and a
    // commit is one write to the disk. Foreign keys hold only when asked for.
    QSqlQuery query(m_db);
    return (execute(query, "PRAGMA journal_mode = WAL") &&
            execute(query, "PRAGMA synchronous = FULL") &&
            execute(query, "PRAGMA foreign_keys = ON")) ||
           fail(query);
}

bool ResultDatabase::fail(const QSqlError& error) {
    QString reason = error.databaseText().trimmed();
    if (reason.isEmpty())
        reason = error.text().trimmed();
    return fail(reason);
}

bool ResultDatabase::fail(const QSqlQuery& query) {
    return fail(query.lastError());
}

bool ResultDatabase::fail(const QString& reason) {
    m_problem = QString("%1: %2").arg(m_where, reason);
    return false;
}

bool execute(QSqlQuery& query, const QString& statement, const QVariantList& values) {
    if (values.isEmpty())
        return query.exec(statement);
    if (!query.prepare(statement))
        return false;
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec();
}
