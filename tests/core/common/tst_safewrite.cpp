#include "core/common/safewrite.h"
#include "filesizelimit.h"
#include "permissionshold.h"
#include "smallfilesystem.h"
#include "testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <sys/stat.h>

// Every file the program writes goes through one writer: the new bytes
// whole, or the old file as it was with the system's reason.
class TestSafeWrite : public QObject {
    Q_OBJECT
  private slots:
    void writes_data();
    void writes();
    void keepsTheOldFileWhenTheFileCannotGrow_data();
    void keepsTheOldFileWhenTheFileCannotGrow();
    void keepsTheOldFileOnAFullMedium_data();
    void keepsTheOldFileOnAFullMedium();
    void folderAndMissingFolderRefused();
};

namespace {

const QByteArray oldBytes = "1.5 \t-2\r\n3 \t4\r\n";

ino_t inode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The folder loses its write permission for the scope, also for root: no
// file can be made beside one in it.
class LockedFolder {
  public:
    explicit LockedFolder(const QString& dir) : m_dir(dir), m_before(QFile::permissions(dir)) {
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~LockedFolder() { QFile::setPermissions(m_dir, m_before); }

  private:
    PermissionsHold m_permissions;
    QString m_dir;
    QFile::Permissions m_before;
};

} // namespace

void TestSafeWrite::writes_data() {
    QTest::addColumn<bool>("existed");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("a new file") << false << false << QByteArray("7 \t8\r\n");
    QTest::newRow("over a file") << true << false << QByteArray(100000, '5');
    QTest::newRow("empty over a file") << true << false << QByteArray();
    QTest::newRow("in place, longer") << true << true << QByteArray(100000, '5');
    QTest::newRow("in place, shorter") << true << true << QByteArray("7\r\n");
    QTest::newRow("in place, empty") << true << true << QByteArray();
}

// The file holds the new bytes and nothing else is left beside it; a file
// written over keeps its permissions. Only in a locked folder is it the same
// file as before.
void TestSafeWrite::writes() {
    QFETCH(bool, existed);
    QFETCH(bool, locked);
    QFETCH(QByteArray, bytes);
    const QTemporaryDir dir;
    const QString path = dir.filePath("run1.txt");
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    if (existed) {
        QVERIFY(writeFile(path, oldBytes));
        QVERIFY(QFile::setPermissions(path, permissions));
    }
    const ino_t before = inode(path);
    {
        std::optional<LockedFolder> lock;
        if (locked)
            lock.emplace(dir.path());
        QCOMPARE(writeFileSafely(path, bytes).problem, QString());
    }
    QCOMPARE(readFile(path), bytes);
    QCOMPARE(entries(dir.path()), QStringList{"run1.txt"});
    if (existed) {
        QCOMPARE(QFile::permissions(path) & 0x7077, permissions);
        QCOMPARE(inode(path) == before, locked);
    }
}

void TestSafeWrite::keepsTheOldFileWhenTheFileCannotGrow_data() {
    QTest::addColumn<bool>("locked");
    QTest::addColumn<qsizetype>("size");
    // A few bytes: one write, which fails only where a buffered file would
    // have failed at its commit.
    QTest::newRow("small") << false << qsizetype(100);
    QTest::newRow("large") << false << qsizetype(1 << 20);
    QTest::newRow("in place, small") << true << qsizetype(100);
    QTest::newRow("in place, large") << true << qsizetype(1 << 20);
}

// A file size limit (RLIMIT_FSIZE) fails the write after the file was made,
// as a full medium does.
void TestSafeWrite::keepsTheOldFileWhenTheFileCannotGrow() {
    QFETCH(bool, locked);
    QFETCH(qsizetype, size);
    const QTemporaryDir dir;
    const QString path = dir.filePath("run1.txt");
    QVERIFY(writeFile(path, oldBytes));
    FileWrite written;
    {
        std::optional<LockedFolder> lock;
        if (locked)
            lock.emplace(dir.path());
        const FileSizeLimit limit(64);
        written = writeFileSafely(path, QByteArray(size, '5'));
    }
    QVERIFY(!written);
    QCOMPARE(written.problem, QString("File too large"));
    QCOMPARE(readFile(path), oldBytes);
    QCOMPARE(entries(dir.path()), QStringList{"run1.txt"});
}

void TestSafeWrite::keepsTheOldFileOnAFullMedium_data() {
    QTest::addColumn<bool>("locked");
    QTest::newRow("beside") << false;
    QTest::newRow("in place") << true;
}

// A real medium that fills up: the old file stays whole, and once there is
// space again the same write succeeds.
void TestSafeWrite::keepsTheOldFileOnAFullMedium() {
    QFETCH(bool, locked);
    const QTemporaryDir dir;
    SmallFileSystem medium(dir.filePath("small"), 64);
    if (!medium.mounted())
        QSKIP(qPrintable(medium.whyNot()));
    const QString path = medium.path("run1.txt");
    QVERIFY(writeFile(path, oldBytes));
    QVERIFY(medium.fill());
    const QByteArray bytes(10000, '5');
    FileWrite written;
    {
        std::optional<LockedFolder> lock;
        if (locked)
            lock.emplace(medium.dir());
        written = writeFileSafely(path, bytes);
    }
    QCOMPARE(written.problem, QString("No space left on device"));
    QCOMPARE(readFile(path), oldBytes);
    QCOMPARE(entries(medium.dir()), (QStringList{"filler", "run1.txt"}));

    QVERIFY(medium.free());
    QCOMPARE(writeFileSafely(path, bytes).problem, QString());
    QCOMPARE(readFile(path), bytes);
}

void TestSafeWrite::folderAndMissingFolderRefused() {
    const QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("run1.txt"));
    QCOMPARE(writeFileSafely(dir.filePath("run1.txt"), oldBytes).problem,
             QString("Is a directory"));
    QVERIFY(QFileInfo(dir.filePath("run1.txt")).isDir());
    QCOMPARE(writeFileSafely(dir.filePath("missing/run1.txt"), oldBytes).problem,
             QString("No such file or directory"));
    QCOMPARE(entries(dir.path()), QStringList{"run1.txt"});
}

QTEST_GUILESS_MAIN(TestSafeWrite)
#include "tst_safewrite.moc"
