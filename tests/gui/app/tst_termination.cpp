#include "core/record/pointjournal.h"
#include "core/settings/settingsfile.h"
#include "framefixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

JournalRecovery journalIn(const QString& dir) {
    return replayJournal(readAll(QDir(dir).filePath("Kelvot.journal"))).state;
}

} // namespace

// SIGTERM and SIGHUP end the real program as Quit would, without its
// questions: the settings are written, the journal keeps the unsaved points
// for the next start, and the serial line is let go.
class TestTermination : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_simulator;
    QProcess m_kelvot;
    QString m_device;

    QString path(const QString& name) const { return QDir(m_dir->path()).filePath(name); }

    // The simulator presses the save key every 100 ms.
    void startSimulator() {
        m_simulator.start(VEXA_SIM_BINARY, {"--save-every", "100"});
        QVERIFY(m_simulator.waitForStarted(30000));
        QTRY_VERIFY_WITH_TIMEOUT(m_simulator.canReadLine(), 30000);
        m_device = QString::fromLocal8Bit(m_simulator.readLine().trimmed());
        QVERIFY(!m_device.isEmpty());
    }

    void startKelvot() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KELVOT_COM1", m_device);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", path("config"));
        m_kelvot.setProcessEnvironment(env);
        m_kelvot.setWorkingDirectory(m_dir->path());
        m_kelvot.start(KELVOT_BINARY, {});
        QVERIFY(m_kelvot.waitForStarted(30000));
    }

    void endKelvot(int signalNumber) {
        QCOMPARE(::kill(pid_t(m_kelvot.processId()), signalNumber), 0);
        QVERIFY(m_kelvot.waitForFinished(30000));
        QCOMPARE(m_kelvot.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_kelvot.exitCode(), 0);
    }

  private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QFile settings(path("Kelvot.cfg"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(settingsFileBytes());
        settings.close();
        startSimulator();
    }

    void cleanup() {
        m_kelvot.kill();
        m_kelvot.waitForFinished(30000);
        m_simulator.kill();
        m_simulator.waitForFinished(30000);
    }

    void endsInOrderKeepingTheJournal_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void endsInOrderKeepingTheJournal() {
        QFETCH(int, signalNumber);
        startKelvot();
        QTRY_VERIFY_WITH_TIMEOUT(journalIn(m_dir->path()).unsaved >= 3, 60000);
        const int taken = journalIn(m_dir->path()).unsaved;
        // The settings file comes back only when the end writes it.
        QVERIFY(QFile::remove(path("Kelvot.cfg")));

        endKelvot(signalNumber);

        QFile settings(path("Kelvot.cfg"));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(parseSettingsFile(settings, SettingsValues{}).has_value());
        const JournalRecovery kept = journalIn(m_dir->path());
        QVERIFY2(kept.unsaved >= taken, qPrintable(QString::number(kept.unsaved)));
        QCOMPARE(kept.points.size(), kept.unsaved);
        QSerialPort port(m_device);
        QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
    }

    // The next start asks whether to restore the points; a signal while
    // the question may be open keeps them for the start after.
    void keepsTheJournalAtTheRestoreQuestion() {
        startKelvot();
        QTRY_VERIFY_WITH_TIMEOUT(journalIn(m_dir->path()).unsaved >= 2, 60000);
        endKelvot(SIGTERM);
        const JournalRecovery first = journalIn(m_dir->path());

        startKelvot();
        // The lock on the journal shows that the new run has taken it.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path("Kelvot.journal.lock")), 60000);
        endKelvot(SIGTERM);

        const JournalRecovery kept = journalIn(m_dir->path());
        QCOMPARE(kept.points, first.points);
        QCOMPARE(kept.unsaved, first.unsaved);
    }
};

QTEST_MAIN(TestTermination)
#include "tst_termination.moc"
