#pragma once

#include "core/results/serveraddress.h"

#include <QSqlDatabase>
#include <QString>

class QSqlError;
class QSqlQuery;

// One connection to a results store, on the thread that makes it: the
// station's SQLite file or the shop's PostgreSQL server. Qt's connections
// belong to the thread that made them, so every thread has its own.
class ResultDatabase {
  public:
    enum class Backend { SQLite, PostgreSQL };

    explicit ResultDatabase(const QString& sqlitePath);
    explicit ResultDatabase(const ServerAddress& server);
    ~ResultDatabase();
    ResultDatabase(const ResultDatabase&) = delete;
    ResultDatabase& operator=(const ResultDatabase&) = delete;

    // Connects; a SQLite file is made with its folder when missing. False
    // with `problem()` saying why.
    bool open();
    QSqlDatabase& db() { return m_db; }
    Backend backend() const { return m_backend; }
    // The file or the server's URI, for messages.
    const QString& where() const { return m_where; }
    const QString& problem() const { return m_problem; }

    // Records the reason of a failed statement or transaction, naming the
    // store; false, for returning at once.
    bool fail(const QSqlError& error);
    bool fail(const QSqlQuery& query);
    bool fail(const QString& reason);

  private:
    QString m_name;
    Backend m_backend;
    QString m_where;
    QString m_problem;
    QSqlDatabase m_db;
};

// A statement prepared on the database with its values bound in order, run.
bool execute(QSqlQuery& query, const QString& statement, const QVariantList& values = {});
