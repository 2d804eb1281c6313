/*
 * Starts the built program as a child process and judges it by its exit code, its two output
 * streams and the PDF it leaves. initTestCase() makes a store with one part and two folders whose
 * Kelvot.cfg differ in language; run() starts the program in one of them, so the folder picks the
 * language. writesTheReport() covers the requests that succeed, refused() those that must end with
 * code 2. Both data functions use m_store and m_part, which are set by then because Qt Test runs
 * initTestCase() before them.
 */
#include "framefixture.h"
#include "pdftext.h"
#include "resultsstore.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// `kelvot results report` as the built program runs it from a terminal or a
// script without a display: the PDF into a file or onto standard output, in
// the language of the Kelvot.cfg where it is started, and every request it
// cannot serve refused with exit code 2, the reason on standard error and
// nothing on standard output.
class TestReportCommand : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void writesTheReport_data();
    void writesTheReport();
    void refused_data();
    void refused();

  private:
    struct Run {
        // Stays -1 when the program did not finish or crashed; neither test expects that value, so
        // such a run fails at the exit code.
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    // Runs `results report` with the arguments in `folder` and waits up to two minutes for it to
    // end.
    Run run(const QStringList& arguments, const QString& folder);

    QTemporaryDir m_dir;
    QString m_store;
    PartRecord m_part;
};

TestReportCommand::Run TestReportCommand::run(const QStringList& arguments, const QString& folder) {
    QProcess process;
    // The child gets the test's environment without the display variables. QT_QPA_PLATFORM goes as
    // well, or a platform chosen for the test run would reach the program and hide that it cannot
    // do without a display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(KELVOT_BINARY, QStringList{"results", "report"} + arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

void TestReportCommand::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_store = m_dir.filePath("results.sqlite");
    m_part = storedPart(2, "SN-17", "bracket", QDateTime::currentDateTimeUtc());
    QVERIFY(writeStore(m_store, {m_part}));
    for (const char* folder : {"english", "german"})
        QVERIFY(QDir(m_dir.path()).mkpath(folder));
    // The two settings files are alike but for the last argument, so a difference between the
    // reports of the two folders comes from the language.
    QFile settings(m_dir.filePath("german/Kelvot.cfg"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(settingsFileBytes(2, "COM1", 9600, 0, 'D'));
    settings.close();
    QFile english(m_dir.filePath("english/Kelvot.cfg"));
    QVERIFY(english.open(QIODevice::WriteOnly));
    english.write(settingsFileBytes(2, "COM1", 9600, 0, 'E'));
}

void TestReportCommand::writesTheReport_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<QString>("page");
    QTest::newRow("into a file") << "english" << true << "Page 1 of 1";
    QTest::newRow("onto standard output") << "english" << false << "Page 1 of 1";
    QTest::newRow("in the window's language") << "german" << true << "Seite 1 von 1";
}

void TestReportCommand::writesTheReport() {
    QFETCH(QString, folder);
    QFETCH(bool, toFile);
    QFETCH(QString, page);
    const QString pdf = m_dir.filePath(folder + "/report.pdf");
    // Two rows share english/report.pdf; removing it first makes sure that the text read back
    // below comes from this run and not from the row before.
    QFile::remove(pdf);
    QStringList arguments = {"--part", m_part.uuid.toString(), "--store", m_store};
    if (toFile)
        arguments << "--out" << pdf;
    // The relative name of Kelvot.cfg is resolved in the working directory, so the folder is both
    // where the program starts and where the report goes.
    const Run done = run(arguments, m_dir.filePath(folder));
    QCOMPARE(done.exitCode, 0);
    QCOMPARE(done.err, QByteArray());
    if (toFile) {
        QCOMPARE(done.out, QByteArray());
    } else {
        // The bytes from standard output are saved under the name the other rows use, so that one
        // read-back serves both ways; the file closes at the end of this block, before pdftotext
        // opens it.
        QVERIFY(done.out.startsWith("%PDF-"));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(done.out);
    }
    // The skip comes this late on purpose: exit code and streams have been checked by now, and
    // only the look into the PDF needs pdftotext.
    if (pdftotext().isEmpty())
        QSKIP(qPrintable(pdftotextMissing()));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains("SN-17") && text.contains("bracket") && text.contains(page),
             qPrintable(text));
}

void TestReportCommand::refused_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    // Written without braces, since the expected message repeats the id in this form.
    const QString unknown = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QTest::newRow("an unknown part")
        << QStringList{"--part", unknown, "--store", m_store} << "no part " + unknown;
    QTest::newRow("no part") << QStringList{"--store", m_store} << "report expects one part";
    QTest::newRow("a store that is not there")
        << QStringList{"--part", unknown, "--store", m_dir.filePath("none.sqlite")}
        << "no results recorded there";
    QTest::newRow("a folder that is not there")
        << QStringList{"--part", m_part.uuid.toString(),           "--store", m_store,
                       "--out",  m_dir.filePath("none/report.pdf")}
        << m_dir.filePath("none/report.pdf") + ": ";
    // The reason has to name the option, although the part asked for is unknown as well.
    QTest::newRow("an option of the export")
        << QStringList{"--part", unknown, "--format", "csv"} << "report takes no --format";
}

void TestReportCommand::refused() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    // Started in the English folder, as the expected reasons are English.
    const Run done = run(arguments, m_dir.filePath("english"));
    QCOMPARE(done.exitCode, 2);
    // Nothing may reach standard output, or a script that redirects it into a file would take the
    // remains for a report.
    QCOMPARE(done.out, QByteArray());
    // The message is decoded with the locale's encoding because a reason can hold a file path.
    QVERIFY2(done.err.startsWith("kelvot results: ") &&
                 QString::fromLocal8Bit(done.err).contains(reason),
             done.err.constData());
}

QTEST_MAIN(TestReportCommand)
#include "tst_reportcommand.moc"
