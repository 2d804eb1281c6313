#include "core/common/commandids.h"
#include "core/common/recentfile.h"
#include "framefixture.h"

#include <QAction>
#include <QFile>
#include <QTest>
#include <QToolBar>

#include <csignal>
#include <sys/resource.h>

using Answer = UserPrompts::Answer;
using Icon = UserPrompts::Icon;

namespace {

const QString cantOpen = "Can't open file!";
const QString discardText = "Data not saved.\n\nCurrent data will be lost!\n\nSave data first ?";
const QString overwriteQuestion = "File already exists!\n\nOverwrite ?";
const QString notSaved = "Data not saved!\n\nStorage device full or write protected.";
const QString closeQuestion = "File not saved !\n\nSave ?";

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Files beyond `limit` bytes cannot grow, for root as for anyone: a full
// medium that fails a write after the file was created.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit reduced = m_old;
        reduced.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &reduced);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

QList<Answer> answersFrom(const QStringList& words) {
    QList<Answer> answers;
    for (const QString& w : words)
        answers << (w == "yes" ? Answer::Yes : Answer::No);
    return answers;
}

} // namespace

class TestFileCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<FrameFixture> m_fixture;

    // A started frame with two unsaved points.
    FrameFixture& startWithPoints(int format = TextDecimalPoint, char language = 'E',
                                  const QString& lastFile = {}) {
        m_fixture = std::make_unique<FrameFixture>();
        FrameFixture& fx = *m_fixture;
        if (!fx.start(settingsFileBytes(2, "COM1", 9600, format, language,
                                        QFile::encodeName(lastFile))))
            qFatal("the main window did not start");
        fx.frame->document().AddPoint({"1.5", "-2", "", ""});
        fx.frame->document().AddPoint({"3", "4", "", ""});
        return fx;
    }

    void trigger(CMainFrame& frame, const QString& via, int id) {
        if (via == "id") {
            frame.OnCommand(id);
        } else if (via == "toolbar") {
            for (QAction* action : frame.findChild<QToolBar*>()->actions())
                if (action->data().toInt() == id)
                    action->trigger();
        } else {
            frame.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&frame));
            QTest::keySequence(&frame, QKeySequence(via));
        }
    }

private slots:
    void init() { storeRecentFile(QString()); }
    void cleanup() { m_fixture.reset(); }

    // Every way to a file command: both command ids, the keys, the toolbar.
    // The list holds unsaved points; "Save data first ?" is answered No.
    void commandsReachTheirHandlers_data() {
        QTest::addColumn<QString>("via");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("openDialogs");
        QTest::addColumn<int>("saveDialogs");
        QTest::addColumn<int>("pointsLeft");

        QTest::newRow("New 32793") << "id" << int(Cmd::FileNew) << 1 << 0 << 0 << 0;
        QTest::newRow("New 57600") << "id" << int(Cmd::StdFileNew) << 1 << 0 << 0 << 0;
        QTest::newRow("New Ctrl+N") << "Ctrl+N" << 0 << 1 << 0 << 0 << 0;
        QTest::newRow("New toolbar") << "toolbar" << int(Cmd::FileNew) << 1 << 0 << 0 << 0;
        QTest::newRow("Open 32794") << "id" << int(Cmd::FileOpen) << 1 << 1 << 0 << 2;
        QTest::newRow("Open 57601") << "id" << int(Cmd::StdFileOpen) << 1 << 1 << 0 << 2;
        QTest::newRow("Open Ctrl+O") << "Ctrl+O" << 0 << 1 << 1 << 0 << 2;
        QTest::newRow("Open toolbar") << "toolbar" << int(Cmd::FileOpen) << 1 << 1 << 0 << 2;
        QTest::newRow("Save 32795") << "id" << int(Cmd::FileSave) << 0 << 0 << 1 << 2;
        QTest::newRow("Save 57603") << "id" << int(Cmd::StdFileSave) << 0 << 0 << 1 << 2;
        QTest::newRow("Save Ctrl+S") << "Ctrl+S" << 0 << 0 << 0 << 1 << 2;
        QTest::newRow("Save toolbar") << "toolbar" << int(Cmd::FileSave) << 0 << 0 << 1 << 2;
        QTest::newRow("Save As 32796") << "id" << int(Cmd::FileSaveAs) << 0 << 0 << 1 << 2;
        QTest::newRow("Save As 57604") << "id" << int(Cmd::StdFileSaveAs) << 0 << 0 << 1 << 2;
    }

    void commandsReachTheirHandlers() {
        QFETCH(QString, via);
        QFETCH(int, id);
        QFETCH(int, questions);
        QFETCH(int, openDialogs);
        QFETCH(int, saveDialogs);
        QFETCH(int, pointsLeft);

        FrameFixture& fx = startWithPoints();
        trigger(*fx.frame, via, id);
        QCOMPARE(fx.prompts.messages.size(), questions);
        if (questions)
            QCOMPARE(fx.prompts.messages[0].text, discardText);
        QCOMPARE(fx.prompts.openDialogs.size(), openDialogs);
        QCOMPARE(fx.prompts.saveDialogs.size(), saveDialogs);
        QCOMPARE(fx.frame->document().points().size(), pointsLeft);
    }

    // Save right after start-up and Save As both choose the file in the save
    // dialog; the format's extension replaces a typed one.
    void saveAsWritesTheChosenFile_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("bytes");

        const QByteArray text = "1.5 \t-2\r\n3 \t4\r\n";
        QTest::newRow("typed extension replaced") << int(ExcelCsv) << "run7.dat" << "run7.csv"
                                                  << QByteArray("1.5 ,-2\r\n3 ,4\r\n");
        QTest::newRow("blanks") << int(TextDecimalPoint) << "run with  blanks.txt"
                                << "run with  blanks.txt" << text;
        QTest::newRow("non-ASCII")
            << int(TextDecimalComma) << "Prüfung Ä ß µ.txt" << "Prüfung Ä ß µ.txt"
            << QByteArray("1,5 \t-2\r\n3 \t4\r\n");
        const QString longName = QString(60, QChar(0x00E9)) + QString(100, 'n');
        QTest::newRow("long name") << int(TextDecimalPoint) << longName + ".txt"
                                   << longName + ".txt" << text;
    }

    void saveAsWritesTheChosenFile() {
        QFETCH(int, format);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(QByteArray, bytes);

        FrameFixture& fx = startWithPoints(format);
        const QString path = fx.path(written);
        fx.prompts.saveAnswers = {fx.path(chosen)};
        fx.frame->OnCommand(Cmd::FileSave);

        QCOMPARE(fx.prompts.saveDialogs.size(), 1);
        QCOMPARE(fx.prompts.saveDialogs[0].initial,
                 fx.frame->startDir() + (format == ExcelCsv ? "Unnamed.csv" : "Unnamed.txt"));
        QCOMPARE(fx.readFile(written), bytes);
        QCOMPARE(fx.frame->document().currentPath(), path);
        QCOMPARE(fx.frame->windowTitle(), "Kelvot - " + path);
        QVERIFY(!fx.frame->document().modified());
        QCOMPARE(fx.frame->document().recentFile(), path);
        QVERIFY(fx.prompts.messages.isEmpty());

        // The next run reopens it from the settings file through the last-file entry.
        fx.close();
        QVERIFY(fx.start(QByteArray()));
        QCOMPARE(fx.frame->document().recentFile(), path);
        fx.frame->OnCommand(Cmd::RecentFile);
        QCOMPARE(fx.frame->document().points(), (PointList{"1.5  -2", "3  4"}));
        QCOMPARE(fx.frame->document().currentPath(), path);
        QCOMPARE(fx.frame->windowTitle(), "Kelvot - " + path);
    }

    // The save dialog asked about the name as typed; a file that already
    // stands under the format's extension is replaced only on Yes.
    void saveAsAsksBeforeReplacingUnderTheFormatsExtension_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<bool>("modified");
        QTest::newRow("yes") << "yes" << QByteArray("1.5 ,-2\r\n3 ,4\r\n") << false;
        QTest::newRow("no") << "no" << QByteArray("old data\r\n") << true;
    }

    void saveAsAsksBeforeReplacingUnderTheFormatsExtension() {
        QFETCH(QString, answer);
        QFETCH(QByteArray, left);
        QFETCH(bool, modified);
        FrameFixture& fx = startWithPoints(ExcelCsv);
        QFile old(fx.path("run7.csv"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old data\r\n");
        old.close();

        fx.prompts.saveAnswers = {fx.path("run7.dat")};
        fx.prompts.answers = answersFrom({answer});
        fx.frame->OnCommand(Cmd::FileSaveAs);

        QCOMPARE(fx.prompts.messages.size(), 1);
        QCOMPARE(fx.prompts.messages[0].text, QString("File already exists!\n\nOverwrite ?"));
        QCOMPARE(fx.readFile("run7.csv"), left);
        QCOMPARE(fx.frame->document().modified(), modified);
        QVERIFY(!QFile::exists(fx.path("run7.dat")));
    }

    // A list opened from run1.txt and saved as CSV goes to run1.csv, asking
    // first when that file is already there.
    void saveOpenedFileInAnotherFormat_data() {
        QTest::addColumn<bool>("csvExists");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("written");

        QTest::newRow("new file: no question") << false << QStringList() << true;
        QTest::newRow("existing file, Yes") << true << QStringList{"yes"} << true;
        QTest::newRow("existing file, No") << true << QStringList{"no"} << false;
    }

    void saveOpenedFileInAnotherFormat() {
        QFETCH(bool, csvExists);
        QFETCH(QStringList, answers);
        QFETCH(bool, written);

        FrameFixture& fx = startWithPoints();
        const QByteArray oldCsv = "9 ,9\r\n";
        QVERIFY(writeFile(fx.path("run1.txt"), "1.5 \t-2\r\n"));
        QVERIFY(!csvExists || writeFile(fx.path("run1.csv"), oldCsv));
        fx.prompts.answers = {Answer::No}; // drop the points
        fx.prompts.openAnswers = {fx.path("run1.txt")};
        fx.frame->OnCommand(Cmd::FileOpen);
        fx.frame->document().AddPoint({"3", "4", "", ""});
        fx.frame->settings().outputFormat = ExcelCsv;
        fx.prompts.messages.clear();
        fx.prompts.answers = answersFrom(answers);

        fx.frame->OnCommand(Cmd::FileSave);

        QCOMPARE(fx.prompts.messages.size(), answers.size());
        if (csvExists) {
            QCOMPARE(fx.prompts.messages[0].text, overwriteQuestion);
            QCOMPARE(fx.prompts.messages[0].buttons, UserPrompts::Buttons::YesNo);
            QCOMPARE(fx.prompts.messages[0].icon, Icon::Warning);
        }
        QCOMPARE(fx.readFile("run1.csv"), written ? QByteArray("1.5 ,-2\r\n3 ,4\r\n") : oldCsv);
        QCOMPARE(fx.readFile("run1.txt"), QByteArray("1.5 \t-2\r\n"));
        QCOMPARE(fx.frame->document().currentPath(), fx.path("run1.csv"));
        QCOMPARE(fx.frame->document().modified(), !written);
        QCOMPARE(fx.frame->windowTitle(),
                 "Kelvot - " + fx.path("run1.csv") + (written ? "" : " *"));
        QCOMPARE(fx.frame->settings().lastFile,
                 written ? QFile::encodeName(fx.path("run1.csv")) : QByteArray());
    }

    // New, Open and the last-file entry ask before unsaved points go.
    void discardQuestion_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<PointList>("points");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QString>("file");

        const PointList kept{"1.5 -2", "3 4"};
        QTest::newRow("New, Yes") << int(Cmd::FileNew) << Answer::Yes << "" << kept << true
                                  << "Unnamed.txt";
        QTest::newRow("New, No") << int(Cmd::FileNew) << Answer::No << "" << PointList{} << false
                                 << "Unnamed.txt";
        QTest::newRow("Open, Yes") << int(Cmd::FileOpen) << Answer::Yes << "" << kept << true
                                   << "Unnamed.txt";
        QTest::newRow("Open, No, file chosen") << int(Cmd::FileOpen) << Answer::No << "other.txt"
                                               << PointList{"7  8"} << false << "other.txt";
        QTest::newRow("Open, No, cancelled") << int(Cmd::FileOpen) << Answer::No << "" << kept
                                             << false << "Unnamed.txt";
        QTest::newRow("Last file, Yes") << int(Cmd::RecentFile) << Answer::Yes << "" << kept
                                        << true << "Unnamed.txt";
        QTest::newRow("Last file, No") << int(Cmd::RecentFile) << Answer::No << ""
                                       << PointList{"5  6"} << false << "last.txt";
    }

    void discardQuestion() {
        QFETCH(int, command);
        QFETCH(Answer, answer);
        QFETCH(QString, chosen);
        QFETCH(PointList, points);
        QFETCH(bool, modified);
        QFETCH(QString, file);

        QTemporaryDir files;
        const auto inFiles = [&](const QString& name) { return QDir(files.path()).filePath(name); };
        QVERIFY(writeFile(inFiles("other.txt"), "7 \t8\r\n"));
        QVERIFY(writeFile(inFiles("last.txt"), "5 \t6\r\n"));
        FrameFixture& fx = startWithPoints(TextDecimalPoint, 'E', inFiles("last.txt"));
        const QString path = file == "Unnamed.txt" ? fx.frame->startDir() + file : inFiles(file);
        fx.prompts.answers = {answer};
        fx.prompts.openAnswers = {chosen.isEmpty() ? QString() : inFiles(chosen)};

        fx.frame->OnCommand(command);

        QCOMPARE(fx.prompts.messages.size(), 1);
        QCOMPARE(fx.prompts.messages[0].text, discardText);
        QCOMPARE(fx.prompts.messages[0].buttons, UserPrompts::Buttons::YesNo);
        QCOMPARE(fx.prompts.messages[0].icon, Icon::Warning);
        QCOMPARE(fx.prompts.openDialogs.size(),
                 command == Cmd::FileOpen && answer == Answer::No ? 1 : 0);
        QCOMPARE(fx.frame->document().points(), points);
        QCOMPARE(fx.frame->document().modified(), modified);
        QCOMPARE(fx.frame->document().currentPath(), path);
        // The title a repaint shows; an abandoned command leaves the window's as it was.
        QCOMPARE(fx.frame->document().TitleText(), "Kelvot - " + path + (modified ? " *" : ""));
    }

    // A list whose points were all deleted is modified but empty: nothing to ask.
    void emptiedListIsNotAsked_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("New") << int(Cmd::FileNew);
        QTest::newRow("Open") << int(Cmd::FileOpen);
        QTest::newRow("Last file") << int(Cmd::RecentFile);
        QTest::newRow("Quit") << int(Cmd::Quit);
    }

    void emptiedListIsNotAsked() {
        QFETCH(int, command);
        FrameFixture& fx = startWithPoints();
        fx.frame->document().DeleteLastPoint();
        fx.frame->document().DeleteLastPoint();
        QVERIFY(fx.frame->document().modified());
        fx.frame->OnCommand(command);
        QVERIFY(fx.prompts.messages.isEmpty());
    }

    void openFailures_data() {
        QTest::addColumn<char>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("opened");

        QTest::newRow("missing file") << 'E' << "gone.txt" << cantOpen << false;
        QTest::newRow("a directory") << 'D' << "folder.txt" << "Fehler beim Öffnen der Datei!"
                                     << false;
        QTest::newRow("letter in the file") << 'E' << "words.txt"
                                            << "File error !\n\nData not valid." << true;
        QTest::newRow("letter in the file, German") << 'D' << "words.txt"
                                                    << "Dateifehler !\n\nUngültiges Datenformat."
                                                    << true;
    }

    void openFailures() {
        QFETCH(char, language);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(bool, opened);

        FrameFixture& fx = startWithPoints(TextDecimalPoint, language);
        QVERIFY(QDir(fx.dir.path()).mkdir("folder.txt"));
        QVERIFY(writeFile(fx.path("words.txt"), "1 2\r\n3 4\r\nX 5\r\n"));
        fx.prompts.answers = {Answer::No};
        fx.prompts.openAnswers = {fx.path(name)};

        fx.frame->OnCommand(Cmd::FileOpen);

        QCOMPARE(fx.prompts.messages.size(), 2);
        QCOMPARE(fx.prompts.messages[1].text, message);
        QCOMPARE(fx.prompts.messages[1].icon, Icon::Error);
        QVERIFY(!fx.frame->document().modified());
        const QString path = opened ? fx.path(name) : QString();
        QCOMPARE(fx.frame->document().currentPath(), path);
        QCOMPARE(fx.frame->windowTitle(), "Kelvot - " + path);
        // A file that cannot be opened leaves the list; a refused one empties it.
        QCOMPARE(fx.frame->document().points().size(), opened ? 0 : 2);
        if (!opened) {
            fx.frame->OnCommand(Cmd::FileSave);
            QCOMPARE(fx.prompts.saveDialogs.size(), 1);
        }
    }

    void saveAsWithoutPoints_data() {
        QTest::addColumn<char>("language");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("message");

        QTest::newRow("Save As") << 'E' << int(Cmd::FileSaveAs) << "No data to save.";
        QTest::newRow("Save of an unnamed list") << 'E' << int(Cmd::FileSave) << "No data to save.";
        QTest::newRow("German")
            << 'D' << int(Cmd::FileSaveAs)
            << "Keine Daten vorhanden.\n\nLeerer Datensatz wurde nicht gespeichert.";
    }

    void saveAsWithoutPoints() {
        QFETCH(char, language);
        QFETCH(int, command);
        QFETCH(QString, message);

        FrameFixture& fx = startWithPoints(TextDecimalPoint, language);
        fx.prompts.answers = {Answer::No};
        fx.frame->OnCommand(Cmd::FileNew);
        const QStringList before = QDir(fx.dir.path()).entryList(QDir::Files);
        fx.prompts.messages.clear();

        fx.frame->OnCommand(command);

        QCOMPARE(fx.prompts.messages.size(), 1);
        QCOMPARE(fx.prompts.messages[0].text, message);
        QCOMPARE(fx.prompts.messages[0].icon, Icon::Information);
        QVERIFY(fx.prompts.saveDialogs.isEmpty());
        QCOMPARE(QDir(fx.dir.path()).entryList(QDir::Files), before);
        QCOMPARE(fx.frame->document().currentPath(), fx.frame->startDir() + "Unnamed.txt");
    }

    // Closing asks about unsaved points, then ends whatever the answer.
    void closeWithUnsavedPoints_data() {
        QTest::addColumn<bool>("named");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("saveAs");
        QTest::addColumn<QByteArray>("run1");

        const QByteArray old = "9 \t9\r\n", saved = "1.5 \t-2\r\n3 \t4\r\n";
        QTest::newRow("No") << true << QStringList{"no"} << "" << old;
        QTest::newRow("Yes, overwrite Yes") << true << QStringList{"yes", "yes"} << "" << saved;
        QTest::newRow("Yes, overwrite No") << true << QStringList{"yes", "no"} << "" << old;
        QTest::newRow("Yes, unnamed, Save As") << false << QStringList{"yes"} << "run1.txt"
                                               << saved;
        QTest::newRow("Yes, unnamed, Save As cancelled") << false << QStringList{"yes"} << ""
                                                         << old;
    }

    void closeWithUnsavedPoints() {
        QFETCH(bool, named);
        QFETCH(QStringList, answers);
        QFETCH(QString, saveAs);
        QFETCH(QByteArray, run1);

        FrameFixture& fx = startWithPoints();
        QVERIFY(writeFile(fx.path("run1.txt"), "9 \t9\r\n"));
        if (named) {
            fx.prompts.saveAnswers = {fx.path("run1.txt")};
            fx.frame->OnCommand(Cmd::FileSaveAs);
            QVERIFY(writeFile(fx.path("run1.txt"), "9 \t9\r\n"));
            fx.frame->document().AddPoint({"5", "6", "", ""});
            fx.frame->document().DeleteLastPoint();
        }
        QVERIFY(QFile::remove(fx.path("Kelvot.cfg")));
        fx.prompts.messages.clear();
        fx.prompts.answers = answersFrom(answers);
        fx.prompts.saveAnswers = {saveAs.isEmpty() ? QString() : fx.path(saveAs)};

        fx.frame->close();

        QCOMPARE(fx.prompts.messages[0].text, closeQuestion);
        QCOMPARE(fx.prompts.messages[0].buttons, UserPrompts::Buttons::YesNo);
        QCOMPARE(fx.prompts.messages[0].icon, Icon::Question);
        QCOMPARE(fx.prompts.messages.size(), answers.size());
        QVERIFY(!fx.frame->isVisible());
        QVERIFY(fx.frame->acquisition().state().stopRequested);
        QVERIFY(QFile::exists(fx.path("Kelvot.cfg")));
        QCOMPARE(fx.readFile("run1.txt"), run1);
    }

    // The last-file entry shows the last written file and reopens it; a file
    // that is gone leaves an empty list without a message.
    void lastFileEntry() {
        FrameFixture& fx = startWithPoints();
        QAction* entry = fx.frame->commandAction(Cmd::RecentFile);
        fx.frame->UpdateCommandUI(entry);
        QCOMPARE(entry->text(), QString("Last file"));
        QVERIFY(!entry->isEnabled());

        QVERIFY(QDir(fx.dir.path()).mkpath("a rather long folder/with sub folders"));
        const QString path = fx.path("a rather long folder/with sub folders/run1.txt");
        fx.prompts.saveAnswers = {path};
        fx.frame->OnCommand(Cmd::FileSaveAs);
        fx.frame->UpdateCommandUI(entry);
        QCOMPARE(entry->text(), abbreviatePath(path));
        QVERIFY(entry->text().size() <= 30);
        QVERIFY(entry->isEnabled());

        fx.frame->OnCommand(Cmd::FileNew);
        fx.frame->OnCommand(Cmd::RecentFile);
        QCOMPARE(fx.frame->document().points(), (PointList{"1.5  -2", "3  4"}));
        QVERIFY(!fx.frame->document().modified());

        QVERIFY(QFile::remove(path));
        fx.frame->OnCommand(Cmd::RecentFile);
        QVERIFY(fx.frame->document().points().isEmpty());
        QCOMPARE(fx.frame->document().currentPath(), path);
        QVERIFY(fx.prompts.messages.isEmpty());
    }

    // A write that fails keeps the old file, the modified mark and the last file.
    void failedWrite_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("mediumFull");
        QTest::addColumn<QString>("message");

        QTest::newRow("Save, medium full") << int(Cmd::FileSave) << "run1.txt" << true << notSaved;
        QTest::newRow("Save As over a file, medium full")
            << int(Cmd::FileSaveAs) << "run1.txt" << true << notSaved;
        QTest::newRow("Save, target is a directory") << int(Cmd::FileSave) << "dir.txt" << false
                                                     << notSaved;
        QTest::newRow("Save As, target is a directory") << int(Cmd::FileSaveAs) << "dir.txt"
                                                        << false << cantOpen;
    }

    void failedWrite() {
        QFETCH(int, command);
        QFETCH(QString, target);
        QFETCH(bool, mediumFull);
        QFETCH(QString, message);

        const QByteArray old = "9 \t9\r\n";
        FrameFixture& fx = startWithPoints();
        QVERIFY(writeFile(fx.path("run1.txt"), old));
        QVERIFY(writeFile(fx.path("dir.csv"), old));
        QVERIFY(QDir(fx.dir.path()).mkdir("dir.txt"));
        if (command == Cmd::FileSave) {
            // Name the list after the target: open dir.csv or run1.txt, add the points again.
            fx.prompts.answers = {Answer::No};
            fx.prompts.openAnswers = {fx.path(target == "dir.txt" ? "dir.csv" : target)};
            fx.frame->OnCommand(Cmd::FileOpen);
        }
        for (int i = 0; i < 2000; ++i)
            fx.frame->document().AddPoint({QByteArray::number(i) + ".125", "-0.5", "", ""});
        const QStringList files = QDir(fx.dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
        fx.prompts.messages.clear();
        fx.prompts.answers = {Answer::Yes}; // overwrite
        fx.prompts.saveAnswers = {fx.path(target)};
        {
            std::optional<FileSizeLimit> full;
            if (mediumFull)
                full.emplace(4096);
            fx.frame->OnCommand(command);
        }

        QCOMPARE(fx.prompts.messages.last().text, message);
        QCOMPARE(fx.readFile("run1.txt"), old);
        QVERIFY(QFileInfo(fx.path("dir.txt")).isDir());
        QCOMPARE(QDir(fx.dir.path()).entryList(QDir::AllEntries | QDir::Hidden), files);
        QVERIFY(fx.frame->document().modified());
        QCOMPARE(fx.frame->document().currentPath(), fx.path(target));
        QCOMPARE(fx.frame->windowTitle(), "Kelvot - " + fx.path(target) + " *");
        QCOMPARE(fx.frame->settings().lastFile, QByteArray());
        QCOMPARE(fx.frame->document().recentFile(), QString());
    }

    // The dialogs and the questions speak the language of the settings.
    void dialogTexts_data() {
        QTest::addColumn<char>("language");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("openTitle");
        QTest::addColumn<QString>("openFilter");
        QTest::addColumn<QString>("saveTitle");
        QTest::addColumn<QString>("saveFilter");
        QTest::addColumn<QString>("saveName");

        const QString openEnglish =
            "Text Files (*.txt);;Excel Files (*.csv);;Kelvot Files (*.txt *.csv);;All (*.*)";
        const QString openGerman = "Textdateien (*.txt);;Excel-Dateien (*.csv);;"
                                   "Kelvot Daten (*.txt *.csv);;Alle Dateien (*.*)";
        const QString questionGerman = "Der aktuelle Datensatz wurde noch nicht gesichert!\n\n"
                                       "Die Daten gehen verloren.\n\nErst sichern ?";
        QTest::newRow("English, text") << 'E' << int(TextDecimalPoint) << discardText
                                       << "Kelvot Open file ..." << openEnglish
                                       << "Kelvot File save as ..." << "Text file(*.txt)"
                                       << "Unnamed.txt";
        QTest::newRow("English, csv") << 'E' << int(ExcelCsv) << discardText
                                      << "Kelvot Open file ..." << openEnglish
                                      << "Kelvot File save as ..." << "Excel file (*.csv)"
                                      << "Unnamed.csv";
        QTest::newRow("German, comma") << 'D' << int(TextDecimalComma) << questionGerman
                                       << "Kelvot Datei öffnen ..." << openGerman
                                       << "Kelvot Datei speichern unter ..." << "Text-Datei(*.txt)"
                                       << "Unnamed.txt";
        QTest::newRow("German, csv") << 'D' << int(ExcelCsv) << questionGerman
                                     << "Kelvot Datei öffnen ..." << openGerman
                                     << "Kelvot Datei speichern unter ..." << "Excel-Datei (*.csv)"
                                     << "Unnamed.csv";
    }

    void dialogTexts() {
        QFETCH(char, language);
        QFETCH(int, format);
        QFETCH(QString, question);
        QFETCH(QString, openTitle);
        QFETCH(QString, openFilter);
        QFETCH(QString, saveTitle);
        QFETCH(QString, saveFilter);
        QFETCH(QString, saveName);

        FrameFixture& fx = startWithPoints(format, language);
        fx.frame->OnCommand(Cmd::FileSaveAs);
        fx.frame->OnCommand(Cmd::FileOpen);

        QCOMPARE(fx.prompts.saveDialogs.size(), 1);
        QCOMPARE(fx.prompts.saveDialogs[0].title, saveTitle);
        QCOMPARE(fx.prompts.saveDialogs[0].filter, saveFilter);
        QCOMPARE(fx.prompts.saveDialogs[0].initial, fx.frame->startDir() + saveName);
        QCOMPARE(fx.prompts.messages.size(), 1);
        QCOMPARE(fx.prompts.messages[0].text, question);
        QCOMPARE(fx.prompts.openDialogs.size(), 1);
        QCOMPARE(fx.prompts.openDialogs[0].title, openTitle);
        QCOMPARE(fx.prompts.openDialogs[0].filter, openFilter);
        QCOMPARE(fx.prompts.openDialogs[0].initial, QString("*.txt"));
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
