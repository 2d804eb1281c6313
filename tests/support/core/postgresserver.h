/*
 * Sets up a database cluster in the constructor, then starts and stops a server on it through the
 * command-line tools. A caller first looks at unavailable(), then calls start(), and only then
 * sql() or a connection to uri(). Each tool goes through run(), which also leaves the tool's
 * output in m_output.
 */
#pragma once

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

// A PostgreSQL server of the test's own in a temporary folder, reached only
// through a socket in that folder, with every local user trusted. initdb
// refuses root: as root the server runs as the `postgres` user.
class PostgresServer {
  public:
    PostgresServer() {
        const QDir versions("/usr/lib/postgresql");
        const QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        if (found.isEmpty()) {
            m_unavailable = "PostgreSQL is not installed (scripts/deps installs it)";
            return;
        }
        m_bin = versions.filePath(found.last() + "/bin");
        if (geteuid() == 0) {
            const passwd* user = getpwnam("postgres");
            if (!user) {
                m_unavailable = "running as root, and there is no postgres user to run the server";
                return;
            }
            m_runAs = {"runuser", "-u", "postgres", "--"};
            // QTemporaryDir makes the folder for its owner alone, so the postgres user could not
            // write there before it owns it.
            if (chown(qPrintable(m_dir.path()), user->pw_uid, user->pw_gid) != 0) {
                m_unavailable = "the server's folder cannot be given to the postgres user";
                return;
            }
        }
        if (!run("initdb", {"-D", dataDir(), "-A", "trust", "-U", "postgres", "-E", "UTF8",
                            "--locale=C", "--no-sync"}))
            m_unavailable = "initdb failed: " + m_output;
    }
    // The server is stopped before the members go, since m_dir removes the folder the server works
    // in.
    ~PostgresServer() { stop(); }

    // Why no server can be run here; empty when one can.
    const QString& unavailable() const { return m_unavailable; }
    const QString& output() const { return m_output; }

    bool start() {
        // -w waits until the server accepts connections, so sql() may follow at once. The empty
        // listen_addresses turns TCP off, -k puts the socket into the folder, and -F leaves out
        // fsync.
        m_running =
            run("pg_ctl", {"-D", dataDir(), "-l", m_dir.filePath("log"), "-w", "-o",
                           QString("-k %1 -c listen_addresses= -F").arg(m_dir.path()), "start"});
        return m_running;
    }
    bool stop() {
        if (!m_running)
            return true;
        // A failed stop leaves m_running true, so the destructor tries once more.
        m_running = !run("pg_ctl", {"-D", dataDir(), "-m", "fast", "-w", "stop"});
        return !m_running;
    }

    // SQL run by psql as the server's superuser; false when it failed.
    bool sql(const QString& statements, const QString& database = "postgres") {
        return run("psql", {"-h", m_dir.path(), "-U", "postgres", "-d", database, "-v",
                            "ON_ERROR_STOP=1", "-X", "-q", "-c", statements});
    }

    QString uri(const QString& database, const QString& user = "postgres") const {
        // No host stands between the slashes; the host parameter names the socket's folder.
        return QString("postgresql:///%1?host=%2&user=%3").arg(database, m_dir.path(), user);
    }

  private:
    QString dataDir() const { return m_dir.filePath("data"); }

    bool run(const QString& tool, const QStringList& arguments) {
        QStringList command = m_runAs;
        command << m_bin + '/' + tool << arguments;
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(m_dir.path());
        // start() takes the list by reference and so sees it without the program name that
        // takeFirst() removes.
        process.start(command.takeFirst(), command);
        const bool finished = process.waitForFinished(120000);
        m_output = QString::fromLocal8Bit(process.readAll());
        return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QTemporaryDir m_dir{QDir::tempPath() + "/kelvot-pg-XXXXXX"};
    QString m_bin;
    QStringList m_runAs;
    QString m_unavailable;
    QString m_output;
    bool m_running = false;
};
