/*
 * Records measured parts through a ResultsStation and checks where each one ended up: in the
 * pending folder, in the store, or in neither. init() gives each test a new temporary folder, and
 * paths() derives the store and the pending folder from it. A test connects its signal spies,
 * calls record() and waits in the event loop, since the outcome arrives later by signal. The store
 * is then read back over a separate ResultDatabase, so the checks do not rest on the station's
 * word alone. cleanup() has to unmount what the full disk test mounted before the folder is
 * removed.
 */
#include "core/results/partstore.h"
#include "core/results/pendingparts.h"
#include "core/results/resultdatabase.h"
#include "core/results/resultsstation.h"
#include "filesizelimit.h"
#include "measuredpart.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>

// The station's recording: a part kept in its pending file, then written in
// one transaction on the station's thread; a part cut short by a kill or a
// full disk is kept and offered again, never lost and never stored twice.
class TestResultsStation : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void aPartIsRecordedAndItsPendingFileGoes();
    void aPartThatCannotBeKeptIsNotStored();
    void fullDiskUnderTheStore_data();
    void fullDiskUnderTheStore();
    void killDuringRecording();

  private:
    // init() makes just the root folder, so neither of these two places exists at first. A test
    // that needs one beforehand makes it itself.
    StationPaths paths() const {
        return {m_dir->filePath("data/results.sqlite"), m_dir->filePath("pending")};
    }
    // A folder that does not exist gives an empty list too.
    QStringList pendingFiles() const {
        return QDir(paths().pending).entryList({"*.kpart"}, QDir::Files);
    }
    // The number of measurements of the part in the store; -1 when it has no such part.
    int storedMeasurements(const QString& store, const QUuid& uuid);

    // Replaced by each init(); destroying the old object removes its folder with all contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The folder a tmpfs is mounted on, empty when there is none.
    QString m_mounted;
};

// Returns -2 when the store cannot be opened, so a failed comparison tells that apart from a part
// that is missing. Neither value can equal a real count.
int TestResultsStation::storedMeasurements(const QString& store, const QUuid& uuid) {
    ResultDatabase database(store);
    if (!database.open())
        return -2;
    const std::optional<PartRecord> part = readPart(database, uuid);
    return part ? int(part->characteristics.size()) : -1;
}

void TestResultsStation::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Qt Test runs this after a failed or skipped test too, so a mount does not outlive an early
// return. MNT_DETACH takes the mount out of the folder tree at once, even if a file on it is still
// open.
void TestResultsStation::cleanup() {
    if (!m_mounted.isEmpty())
        umount2(qPrintable(m_mounted), MNT_DETACH);
    m_mounted.clear();
}

void TestResultsStation::aPartIsRecordedAndItsPendingFileGoes() {
    ResultsStation station(paths());
    // The spies are connected before record(), so no signal can slip by before they listen.
    QSignalSpy kept(&station, &ResultsStation::partKept);
    QSignalSpy recorded(&station, &ResultsStation::partRecorded);
    const PartRecord part = MeasuredPart().record("1");
    station.record(part);
    QTRY_COMPARE_WITH_TIMEOUT(recorded.size(), 1, 30000);
    // Not waited for: by the time the part is recorded, the signal that it was kept must already
    // have come.
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept[0][0].value<QUuid>(), part.uuid);
    QCOMPARE(recorded[0][0].value<QUuid>(), part.uuid);
    QCOMPARE(pendingFiles(), QStringList());
    QCOMPARE(storedMeasurements(paths().store, part.uuid), int(part.characteristics.size()));
    // No server was set, so the stored part does not count as waiting for one.
    QCOMPARE(station.waitingForServer(), 0);
    QVERIFY(station.pendingParts().empty());
}

// A pending folder that cannot be made (a file holds its name): the part is
// not kept, and nothing of it reaches the store.
void TestResultsStation::aPartThatCannotBeKeptIsNotStored() {
    QFile blocker(paths().pending);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ResultsStation station(paths());
    QSignalSpy notKept(&station, &ResultsStation::partNotKept);
    QSignalSpy recorded(&station, &ResultsStation::partRecorded);
    QSignalSpy failed(&station, &ResultsStation::recordingFailed);
    const PartRecord part = MeasuredPart().record("1");
    station.record(part);
    QTRY_COMPARE_WITH_TIMEOUT(notKept.size(), 1, 30000);
    QCOMPARE(notKept[0][0].value<QUuid>(), part.uuid);
    // The message has to begin with the path of the pending folder, so that its reader learns
    // which place failed.
    QVERIFY2(notKept[0][1].toString().startsWith(paths().pending),
             qPrintable(notKept[0][1].toString()));
    QCOMPARE(recorded.size() + failed.size(), 0);
    // Asks for the file itself: not even an empty store may have been made.
    QVERIFY(!QFileInfo::exists(paths().store));
}

// Two ways to run out of room. The size limit works without special rights, while the tmpfs row is
// skipped where mounting is not allowed.
void TestResultsStation::fullDiskUnderTheStore_data() {
    QTest::addColumn<bool>("tmpfs");
    QTest::newRow("file size limit") << false;
    QTest::newRow("small tmpfs") << true;
}

void TestResultsStation::fullDiskUnderTheStore() {
    QFETCH(bool, tmpfs);
    const QString storeDir = QFileInfo(paths().store).absolutePath();
    // The mount needs an existing folder to be mounted on.
    QVERIFY(QDir().mkpath(storeDir));
    if (tmpfs) {
        if (mount("tmpfs", qPrintable(storeDir), "tmpfs", 0, "size=1m") != 0)
            QSKIP(qPrintable(QString("no tmpfs can be mounted here: %1").arg(strerror(errno))));
        // Noted only after the mount succeeded, so cleanup() never unmounts something this test
        // did not mount.
        m_mounted = storeDir;
    }
    const MeasuredPart measured(4, 0.001);
    ResultsStation station(paths());
    QSignalSpy recorded(&station, &ResultsStation::partRecorded);
    QSignalSpy failed(&station, &ResultsStation::recordingFailed);
    // The first part is recorded while there is room. The store and its tables then exist, and the
    // later failure hits the growth of a working store, not its creation.
    station.record(measured.record("1"));
    QTRY_COMPARE_WITH_TIMEOUT(recorded.size(), 1, 30000);

    const PartRecord part = measured.record("2");
    {
        // The pending file still fits, the store's growth does not.
        std::optional<FileSizeLimit> limit;
        const QString filler = QDir(storeDir).filePath("filler");
        if (tmpfs) {
            QFile file(filler);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            // Fills the tmpfs to the last block, at most 256 blocks of 4096 bytes in 1 MiB. The
            // flush is needed because QFile buffers: write() alone could report success for bytes
            // that never reached the disk.
            while (file.write(block) == block.size() && file.flush()) {
            }
        } else {
            // The limit follows the part's own size: a part of 6000 bytes as JSON gives a limit of
            // 6512 bytes.
            limit.emplace(rlim_t(partToJson(part).size() + 512));
        }
        station.record(part);
        // Waited for inside the block, because the station writes on its own thread and the
        // shortage must still hold when it does.
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 30000);
        // Gives the room back. In the size limit row there is no such file, and the call merely
        // returns false.
        QFile::remove(filler);
    }
    QCOMPARE(failed[0][0].value<QUuid>(), part.uuid);
    const QString problem = failed[0][1].toString();
    // The 2 stands for the colon and the space, so some text must follow the path.
    QVERIFY2(problem.startsWith(paths().store + ": ") && problem.size() > paths().store.size() + 2,
             qPrintable(problem));
    qInfo("%s", qPrintable(problem));
    QCOMPARE(recorded.size(), 1);
    QCOMPARE(storedMeasurements(paths().store, part.uuid), -1);

    // Nothing lost: offered again, and recorded once the disk has room.
    const std::vector<PartRecord> pending = station.pendingParts();
    // Only the second part is offered; the first left the pending folder when it was recorded.
    QCOMPARE(pending.size(), std::size_t(1));
    QCOMPARE(pending[0], part);
    station.record(pending[0]);
    QTRY_COMPARE_WITH_TIMEOUT(recorded.size(), 2, 30000);
    QCOMPARE(storedMeasurements(paths().store, part.uuid), int(part.characteristics.size()));
    QCOMPARE(pendingFiles(), QStringList());
}

// All rounds share one store and one pending folder, so a recorder starts on whatever the kill
// before it left behind. The set gathers the parts reported as kept over all rounds.
void TestResultsStation::killDuringRecording() {
    QSet<QUuid> kept;
    for (int round = 0; round < 3; ++round) {
        QProcess recorder;
        recorder.start(RESULTS_RECORDER, {paths().store, paths().pending});
        QVERIFY(recorder.waitForStarted());
        // Killed at once in the first round, later in the others, always in
        // the middle of recording.
        const int parts = round * 20;
        int seen = 0;
        // The rounds wait for at least 1, 20 and 40 lines. In round 0 the first condition is false
        // from the start, and the second one holds the loop until one part has been reported.
        while (seen < parts || (round == 0 && seen == 0)) {
            // Waits only when no whole line is buffered, since lines that were already received
            // would not be announced again.
            if (!recorder.canReadLine())
                QVERIFY2(recorder.waitForReadyRead(30000), recorder.readAllStandardError());
            while (recorder.canReadLine()) {
                const QByteArray line = recorder.readLine().trimmed();
                QVERIFY2(line.startsWith("kept "), line);
                kept.insert(QUuid::fromString(QLatin1String(line.mid(5))));
                ++seen;
            }
        }
        ::kill(pid_t(recorder.processId()), SIGKILL);
        // Also collects the output still in the pipe, which the loop below then reads.
        QVERIFY(recorder.waitForFinished());
        // What was printed after the last read is kept as well.
        for (const QByteArray& line : recorder.readAllStandardOutput().split('\n'))
            if (line.startsWith("kept "))
                kept.insert(QUuid::fromString(QLatin1String(line.mid(5).trimmed())));
    }

    // Each part kept is in the store whole, or offered again.
    ResultsStation station(paths());
    QSignalSpy recorded(&station, &ResultsStation::partRecorded);
    const std::vector<PartRecord> pending = station.pendingParts();
    QSet<QUuid> offered;
    for (const PartRecord& part : pending) {
        offered.insert(part.uuid);
        station.record(part);
    }
    // Each part offered must be reported as recorded, even one that had reached the store before
    // the kill.
    QTRY_COMPARE_WITH_TIMEOUT(recorded.size(), int(pending.size()), 30000);
    for (const QUuid& uuid : kept)
        QCOMPARE(storedMeasurements(paths().store, uuid), 20);
    ResultDatabase database(paths().store);
    QVERIFY(database.open());
    QSqlQuery query(database.db());
    // The two counts are equal only if no uuid occurs twice.
    QVERIFY(query.exec("SELECT COUNT(*), COUNT(DISTINCT uuid) FROM part") && query.next());
    QCOMPARE(query.value(0).toInt(), query.value(1).toInt());
    // More parts than reported are fine: a recorder can be killed after keeping a part but before
    // its line is out.
    QVERIFY(query.value(0).toInt() >= kept.size());
    // Finds parts that are not whole. A part without any measurement is found too, as the inner
    // count is then 0.
    QVERIFY(query.exec("SELECT COUNT(*) FROM part p WHERE (SELECT COUNT(*) FROM measurement m "
                       "WHERE m.part_id = p.id) <> 20") &&
            query.next());
    QCOMPARE(query.value(0).toInt(), 0);
    qInfo("%d parts kept, %d of them offered again after the kills", int(kept.size()),
          int(offered.size()));
}

QTEST_GUILESS_MAIN(TestResultsStation)
#include "tst_resultsstation.moc"
