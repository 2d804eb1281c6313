/*
 * Checks openRegularFile() on each kind of directory entry. Every row gets a fresh temporary
 * folder holding a file, a link, a pipe and a subfolder, and names the one to open. The row's
 * problem text decides the expected outcome.
 */
#include "core/common/regularfile.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Files to read are opened only when they are regular files: a pipe would
// freeze the reader, a device feed it without end.
class TestRegularFile : public QObject {
    Q_OBJECT
  private slots:
    void opens_data();
    void opens();
};

void TestRegularFile::opens_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem");
    // An empty problem stands for a successful open.
    QTest::newRow("a file") << "points.txt" << QString();
    QTest::newRow("a link to a file") << "link.txt" << QString();
    QTest::newRow("a pipe") << "pipe.txt"
                            << "not a regular file (a pipe, a device or a socket)";
    QTest::newRow("an endless device") << "/dev/zero"
                                       << "not a regular file (a pipe, a device or a socket)";
    // This message and the next are the system's English texts for EISDIR and ENOENT, compared
    // word for word.
    QTest::newRow("a folder") << "folder.txt"
                              << "Is a directory";
    // The test never creates this name.
    QTest::newRow("nothing") << "gone.txt"
                             << "No such file or directory";
}

void TestRegularFile::opens() {
    QFETCH(QString, name);
    QFETCH(QString, problem);
    const QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("points.txt"), "1 2\r\n"));
    QVERIFY(QFile::link(dir.filePath("points.txt"), dir.filePath("link.txt")));
    // No writer ever opens this pipe, so an ordinary blocking open for reading would hang the
    // test.
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("pipe.txt")).constData(), 0600) == 0);
    QVERIFY(QDir(dir.path()).mkdir("folder.txt"));

    // An absolute name such as /dev/zero is used as it stands; the others lie in the temporary
    // folder.
    QFile file(name.startsWith('/') ? name : dir.filePath(name));
    QString why;
    QCOMPARE(openRegularFile(file, &why), problem.isEmpty());
    QCOMPARE(why, problem);
    // A refusal must also leave the file closed, not just return false.
    QCOMPARE(file.isOpen(), problem.isEmpty());
    if (file.isOpen())
        QCOMPARE(file.readAll(), QByteArray("1 2\r\n"));
}

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
