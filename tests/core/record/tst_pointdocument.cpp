/*
 * Checks how a PointDocument opens, saves, drops and reports its points, with answers scripted in
 * advance instead of dialogs. A Document fixture gives a test its own directory, settings, prompts
 * and two unsaved points; the test then queues answers, runs a command and compares files on disk,
 * recorded prompts, title, path, modified mark and, in some cases, the replayed journal. Settings
 * and prompts are shared with the document, so a change made to them between two commands takes
 * effect in the next one. Answers must be queued before the command that asks for them, and tests
 * that count messages clear the list first when the setup has already caused some.
 */
#include "core/common/userstore.h"
#include "core/record/pointdocument.h"
#include "core/record/pointjournal.h"
#include "core/settings/settings.h"
#include "filesizelimit.h"
#include "scriptedprompts.h"
#include "smallfilesystem.h"
#include "testfiles.h"
#include "userstorereset.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>
#include <sys/stat.h>

using Answer = UserPrompts::Answer;
using Icon = UserPrompts::Icon;

namespace {

const QString cantOpen = "Can't open file!";
const QString discardText = "Data not saved.\n\nCurrent data will be lost!\n\nSave data first ?";
const QString overwriteQuestion = "File already exists!\n\nOverwrite ?";
// Only the opening part of the failure message: the tests append the path and the system's reason
// to it.
const QString notSaved = "Data not saved!\n\nStorage device full or write protected.";
const QString closeText = "File not saved !\n\nSave ?";

// Lets data rows give answers as plain words, so that one row can script several questions in
// order. A word other than "yes" or "cancel" becomes No, so a misspelt word does not fail here.
QList<Answer> answersFrom(const QStringList& words) {
    QList<Answer> answers;
    for (const QString& w : words)
        answers << (w == "yes" ? Answer::Yes : w == "cancel" ? Answer::Cancel : Answer::No);
    return answers;
}

// A document in a fresh start-up directory, after New, with two unsaved points.
struct Document {
    // The settings must be filled before newList, because the unnamed file takes its extension
    // from the output format. The points come after newList, which leaves the list unmodified, so
    // the fixture ends up modified with two points and has shown no message.
    explicit Document(OutputFormat format = OutputFormat::TextDecimalPoint,
                      Language language = Language::English, const QString& lastFile = {}) {
        // The last file is kept as encoded bytes, not as a QString, hence encodeName here and in
        // the comparisons with settings.lastFile.
        settings.assign({2, 9600, "COM1", format, language, QFile::encodeName(lastFile)});
        document.setStartDir(dir.path() + '/');
        document.newList();
        document.addPoint({"1.5", "-2", "", ""});
        document.addPoint({"3", "4", "", ""});
    }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QString unnamed() const { return path("Unnamed.txt"); }
    // The leading :: is needed: without it the name would find this member, which would call
    // itself without end.
    QByteArray readFile(const QString& name) const { return ::readFile(path(name)); }
    // Replays the journal from its file on each call, so it shows what has reached the disk and
    // not what the document holds in memory. Two calls around a command can therefore be compared.
    JournalRecovery journal() const { return replayJournal(readFile("Kelvot.journal")).state; }

    // The order of the members matters. The document uses settings and prompts, so it is built
    // after them and destroyed before them, and the directory outlives all three.
    QTemporaryDir dir;
    Settings settings;
    ScriptedPrompts prompts;
    PointDocument document{settings, prompts};
};

} // namespace

// The file commands' flow with scripted answers: no window, no acquisition.
class TestPointDocument : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test function and again before each data row, so a stored
    // last file from one row cannot show up in the next.
    void init() { clearUserStore(); }

    // Save right after start-up and Save As both choose the file in the save
    // dialog; the format's extension replaces a typed one.
    void saveAsWritesTheChosenFile_data() {
        // Qt Test runs the function of the same name without _data once for each row. Here
        // "chosen" is what the scripted dialog returns and "written" the name expected on disk.
        QTest::addColumn<OutputFormat>("format");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("bytes");

        // In a text file a blank and a tab part the two numbers and each line ends in CR LF. The
        // CSV format has a comma in place of the tab, and the decimal comma format changes only
        // the numbers: 1.5 becomes 1,5 while the tab stays.
        const QByteArray text = "1.5 \t-2\r\n3 \t4\r\n";
        QTest::newRow("typed extension replaced")
            << OutputFormat::ExcelCsv << "run7.dat"
            << "run7.csv" << QByteArray("1.5 ,-2\r\n3 ,4\r\n");
        QTest::newRow("blanks") << OutputFormat::TextDecimalPoint << "run with  blanks.txt"
                                << "run with  blanks.txt" << text;
        QTest::newRow("non-ASCII") << OutputFormat::TextDecimalComma << "Prüfung Ä ß µ.txt"
                                   << "Prüfung Ä ß µ.txt" << QByteArray("1,5 \t-2\r\n3 \t4\r\n");
        // In UTF-8 the 60 accented letters take 2 bytes each, so the name has 120 + 100 + 4 = 224
        // bytes for only 164 characters. That is near the limit of 255 bytes which common Linux
        // file systems set for a name, and leaves 31 bytes for anything added to it.
        const QString longName = QString(60, QChar(0x00E9)) + QString(100, 'n');
        QTest::newRow("long name")
            << OutputFormat::TextDecimalPoint << longName + ".txt" << longName + ".txt" << text;
    }

    void saveAsWritesTheChosenFile() {
        QFETCH(OutputFormat, format);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(QByteArray, bytes);

        Document d(format);
        const QString path = d.path(written);
        d.prompts.saveAnswers = {d.path(chosen)};
        d.document.save();

        QCOMPARE(d.prompts.saveDialogs.size(), 1);
        // The proposed name already follows the format, before the user has typed anything.
        QCOMPARE(d.prompts.saveDialogs[0].initial,
                 d.path(format == OutputFormat::ExcelCsv ? "Unnamed.csv" : "Unnamed.txt"));
        QCOMPARE(d.readFile(written), bytes);
        QCOMPARE(d.document.currentPath(), path);
        QCOMPARE(d.document.titleText(), "Kelvot - " + path);
        QVERIFY(!d.document.modified());
        QCOMPARE(d.document.recentFile(), path);
        QCOMPARE(d.settings.lastFile, QFile::encodeName(path));
        // No question is expected, since no file of the written name was there before.
        QVERIFY(d.prompts.messages.isEmpty());

        // A later run reopens it through the last-file entry.
        ScriptedPrompts prompts;
        // The second document gets the same settings object but its own prompts, and no start
        // directory or list. The path can reach it only through what the first one stored.
        PointDocument next(d.settings, prompts);
        QCOMPARE(next.recentFile(), path);
        next.openRecentFile();
        // The spacing shows where a point came from: one read from a text file has two blanks
        // between its numbers, one for the blank and one for the tab, while a point added by
        // addPoint has one blank. The other expected lists in these tests follow the same rule.
        QCOMPARE(next.points(), (PointList{"1.5  -2", "3  4"}));
        QCOMPARE(next.currentPath(), path);
        QVERIFY(!next.modified());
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
        Document d(OutputFormat::ExcelCsv);
        // The existing file has the name that results from the change of extension, not the name
        // the dialog returns. A question from the dialog about run7.dat would not have covered it.
        QVERIFY(writeFile(d.path("run7.csv"), "old data\r\n"));

        d.prompts.saveAnswers = {d.path("run7.dat")};
        d.prompts.answers = answersFrom({answer});
        d.document.saveAs();

        QCOMPARE(d.prompts.messages.size(), 1);
        QCOMPARE(d.prompts.messages[0].text, overwriteQuestion);
        QCOMPARE(d.readFile("run7.csv"), left);
        QCOMPARE(d.document.modified(), modified);
        // The typed name must not appear on disk under either answer, not even as an empty file.
        QVERIFY(!QFile::exists(d.path("run7.dat")));
    }

    // A list opened from run1.txt and saved as CSV goes to run1.csv, asking
    // first when that file is already there.
    void saveOpenedFileInAnotherFormat_data() {
        QTest::addColumn<bool>("csvExists");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("written");

        // The answers serve twice: they are the script for the overwrite question, and their
        // number is the number of messages the save may show.
        QTest::newRow("new file: no question") << false << QStringList() << true;
        QTest::newRow("existing file, Yes") << true << QStringList{"yes"} << true;
        QTest::newRow("existing file, No") << true << QStringList{"no"} << false;
    }

    void saveOpenedFileInAnotherFormat() {
        QFETCH(bool, csvExists);
        QFETCH(QStringList, answers);
        QFETCH(bool, written);

        Document d;
        const QByteArray oldCsv = "9 ,9\r\n";
        QVERIFY(writeFile(d.path("run1.txt"), "1.5 \t-2\r\n"));
        // Reads as "if the CSV is to exist, writing it must succeed"; in the first row the short
        // circuit leaves the file out.
        QVERIFY(!csvExists || writeFile(d.path("run1.csv"), oldCsv));
        d.prompts.answers = {Answer::No}; // drop the points
        d.prompts.openAnswers = {d.path("run1.txt")};
        d.document.open();
        // The file supplies 1.5 and -2, this point 3 and 4, so the CSV must hold both. Adding it
        // also marks the freshly opened list as modified.
        d.document.addPoint({"3", "4", "", ""});
        // The format changes only after the file has been opened as text. The path still ends in
        // .txt then, and save has to derive run1.csv from it.
        d.settings.outputFormat = OutputFormat::ExcelCsv;
        // Drops the discard question that open has caused, so that the count below covers save
        // alone.
        d.prompts.messages.clear();
        d.prompts.answers = answersFrom(answers);

        d.document.save();

        QCOMPARE(d.prompts.messages.size(), answers.size());
        if (csvExists) {
            QCOMPARE(d.prompts.messages[0].text, overwriteQuestion);
            QCOMPARE(d.prompts.messages[0].buttons, UserPrompts::Buttons::YesNo);
            QCOMPARE(d.prompts.messages[0].icon, Icon::Warning);
        }
        QCOMPARE(d.readFile("run1.csv"), written ? QByteArray("1.5 ,-2\r\n3 ,4\r\n") : oldCsv);
        QCOMPARE(d.readFile("run1.txt"), QByteArray("1.5 \t-2\r\n"));
        // The path moves to run1.csv even when the overwriting is declined; the modified mark and
        // the old bytes then show that nothing was written.
        QCOMPARE(d.document.currentPath(), d.path("run1.csv"));
        QCOMPARE(d.document.modified(), !written);
        QCOMPARE(d.document.titleText(), "Kelvot - " + d.path("run1.csv") + (written ? "" : " *"));
        // Opening run1.txt has not recorded it as the last file. The entry is filled by a
        // successful save, so after No it is still empty.
        QCOMPARE(d.settings.lastFile,
                 written ? QFile::encodeName(d.path("run1.csv")) : QByteArray());
    }

    // New, Open and the last-file entry ask before unsaved points go; after
    // Yes the status bar says the command was not done.
    void discardQuestion_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<PointList>("points");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QString>("file");

        // These are the fixture's own points, with one blank. Points from other.txt and last.txt
        // have two, so a row cannot pass with the wrong source.
        const PointList kept{"1.5 -2", "3 4"};
        QTest::newRow("New, Yes") << "New" << Answer::Yes << "" << kept << true << "Unnamed.txt";
        QTest::newRow("New, No") << "New" << Answer::No << "" << PointList{} << false
                                 << "Unnamed.txt";
        QTest::newRow("Open, Yes") << "Open" << Answer::Yes << "" << kept << true << "Unnamed.txt";
        QTest::newRow("Open, No, file chosen")
            << "Open" << Answer::No << "other.txt" << PointList{"7  8"} << false << "other.txt";
        // The answer No clears the modified mark before the dialog opens. Cancelling the dialog
        // then keeps the points but does not bring the mark back, so this row expects kept points
        // and modified false.
        QTest::newRow("Open, No, cancelled")
            << "Open" << Answer::No << "" << kept << false << "Unnamed.txt";
        QTest::newRow("Last file, Yes")
            << "Last file" << Answer::Yes << "" << kept << true << "Unnamed.txt";
        QTest::newRow("Last file, No")
            << "Last file" << Answer::No << "" << PointList{"5  6"} << false << "last.txt";
        // Cancel keeps everything as Yes does, but it is a plain refusal and must not cause the
        // status note that follows Yes.
        QTest::newRow("New, Cancel")
            << "New" << Answer::Cancel << "" << kept << true << "Unnamed.txt";
        QTest::newRow("Open, Cancel")
            << "Open" << Answer::Cancel << "" << kept << true << "Unnamed.txt";
        QTest::newRow("Last file, Cancel")
            << "Last file" << Answer::Cancel << "" << kept << true << "Unnamed.txt";
    }

    void discardQuestion() {
        QFETCH(QString, command);
        QFETCH(Answer, answer);
        QFETCH(QString, chosen);
        QFETCH(PointList, points);
        QFETCH(bool, modified);
        QFETCH(QString, file);

        // The path of the last file goes into the fixture's constructor, so the file needs a
        // directory that exists before the fixture and its own directory do.
        QTemporaryDir files;
        const auto inFiles = [&](const QString& name) { return QDir(files.path()).filePath(name); };
        QVERIFY(writeFile(inFiles("other.txt"), "7 \t8\r\n"));
        QVERIFY(writeFile(inFiles("last.txt"), "5 \t6\r\n"));
        Document d(OutputFormat::TextDecimalPoint, Language::English, inFiles("last.txt"));
        const QString path = file == "Unnamed.txt" ? d.unnamed() : inFiles(file);
        d.prompts.answers = {answer};
        // An empty path from the scripted dialog means that the user cancelled it.
        d.prompts.openAnswers = {chosen.isEmpty() ? QString() : inFiles(chosen)};

        // Created after the fixture, so notes from the setup are not counted.
        QSignalSpy notes(&d.document, &PointDocument::statusNote);
        if (command == "New")
            d.document.newList();
        else if (command == "Open")
            d.document.open();
        else
            d.document.openRecentFile();

        QCOMPARE(d.prompts.messages.size(), 1);
        QCOMPARE(d.prompts.messages[0].text, discardText);
        // Yes drops the command: the status bar says how to go on.
        QCOMPARE(notes.size(), answer == Answer::Yes ? 1 : 0);
        if (answer == Answer::Yes)
            QCOMPARE(notes[0][0].toString(), QString("Not done: save with Ctrl+S, then repeat"));
        QCOMPARE(d.prompts.messages[0].buttons, UserPrompts::Buttons::YesNoCancel);
        QCOMPARE(d.prompts.messages[0].icon, Icon::Warning);
        // The file dialog may appear only once the question has been answered with No. Yes and
        // Cancel must end the command before it, and the other two commands do not use it.
        QCOMPARE(d.prompts.openDialogs.size(), command == "Open" && answer == Answer::No ? 1 : 0);
        QCOMPARE(d.document.points(), points);
        QCOMPARE(d.document.modified(), modified);
        QCOMPARE(d.document.currentPath(), path);
        QCOMPARE(d.document.titleText(), "Kelvot - " + path + (modified ? " *" : ""));
    }

    // A list whose points were all deleted is modified but empty: nothing to ask.
    void emptiedListIsNotAsked() {
        Document d;
        d.document.deleteLastPoint();
        d.document.deleteLastPoint();
        // Makes sure that newList really meets a modified list. A list without the mark would
        // raise no question either, and the test would then say nothing about the empty one.
        QVERIFY(d.document.modified());
        d.document.newList();
        d.document.open();
        d.document.openRecentFile();
        d.document.offerSaveOnClose();
        QVERIFY(d.prompts.messages.isEmpty());
    }

    // A file that cannot be opened leaves the list with an empty path; a
    // refused file changes nothing at all, and names its first refused line.
    void openFailures_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("refused");

        QTest::newRow("missing file") << Language::English << "gone.txt" << cantOpen << false;
        QTest::newRow("a directory") << Language::German << "folder.txt"
                                     << "Fehler beim Öffnen der Datei!" << false;
        // Refused before they are opened: nothing waits on them or reads them.
        QTest::newRow("a pipe") << Language::English << "pipe.txt" << cantOpen << false;
        // QDir::filePath returns an absolute path unchanged, so the fixture's path() yields
        // /dev/zero itself. Reading it would never reach an end, just as opening the pipe for
        // reading would wait for a writer.
        QTest::newRow("an endless device") << Language::English << "/dev/zero" << cantOpen << false;
        QTest::newRow("letter in the file")
            << Language::English << "words.txt"
            << "File error !\n\nData not valid.\n\nLine 3: X holds a letter; a point file holds "
               "numbers only."
            << true;
        QTest::newRow("letter in the file, German")
            << Language::German << "words.txt"
            << "Dateifehler !\n\nUngültiges Datenformat.\n\nZeile 3: X enthält einen Buchstaben; "
               "eine Punktdatei enthält nur Zahlen."
            << true;
        // The file has 200000 valid lines before the bad one, so the expected number is 200001,
        // counted from 1. By then many points have been read, and none of them may show up in the
        // list.
        QTest::newRow("exponent in a late line")
            << Language::English << "late.txt"
            << "File error !\n\nData not valid.\n\nLine 200001: 2e5 is a number with an exponent; "
               "a point file holds plain decimals, without letters."
            << true;
        QTest::newRow("exponent, German")
            << Language::German << "late.txt"
            << "Dateifehler !\n\nUngültiges Datenformat.\n\nZeile 200001: 2e5 ist eine Zahl mit "
               "Exponent; eine Punktdatei enthält Dezimalzahlen ohne Buchstaben."
            << true;
        QTest::newRow("infinity") << Language::English << "special.txt"
                                  << "File error !\n\nData not valid.\n\nLine 2: -inf stands for "
                                     "infinity, which is no measured value; a point file holds "
                                     "numbers only."
                                  << true;
        QTest::newRow("infinity, German")
            << Language::German << "special.txt"
            << "Dateifehler !\n\nUngültiges Datenformat.\n\nZeile 2: -inf steht für unendlich, "
               "das ist kein Messwert; eine Punktdatei enthält nur Zahlen."
            << true;
        QTest::newRow("not a number")
            << Language::English << "nan.csv"
            << "File error !\n\nData not valid.\n\nLine 1: NaN stands for "
               "\"not a number\", which is no measured value; a point "
               "file holds numbers only."
            << true;
        QTest::newRow("not a number, German")
            << Language::German << "nan.csv"
            << "Dateifehler !\n\nUngültiges Datenformat.\n\nZeile 1: NaN steht für „keine Zahl“, "
               "das ist kein Messwert; eine Punktdatei enthält nur Zahlen."
            << true;
    }

    void openFailures() {
        QFETCH(Language, language);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(bool, refused);

        Document d(OutputFormat::TextDecimalPoint, language);
        // All rows get the same set of files, and the row's name picks the one to open. The
        // directory bears a .txt name, so its extension does not set it apart from a point file.
        QVERIFY(QDir(d.dir.path()).mkdir("folder.txt"));
        QVERIFY(::mkfifo(QFile::encodeName(d.path("pipe.txt")).constData(), 0600) == 0);
        QVERIFY(writeFile(d.path("words.txt"), "1 2\r\n3 4\r\n5 X\r\n6 7\r\n"));
        QVERIFY(writeFile(d.path("late.txt"),
                          QByteArray("1.25 \t2.5\r\n").repeated(200000) + "3 \t2e5\r\n"));
        QVERIFY(writeFile(d.path("special.txt"), "1 \t2\r\n-inf \t3\r\n"));
        QVERIFY(writeFile(d.path("nan.csv"), "1 ,NaN\r\n"));
        // Answers the discard question, which comes first because the fixture's points are
        // unsaved. The error message is the second prompt.
        d.prompts.answers = {Answer::No};
        d.prompts.openAnswers = {d.path(name)};
        QSignalSpy replaced(&d.document, &PointDocument::listReplaced);

        d.document.open();

        QCOMPARE(d.prompts.messages.size(), 2);
        QCOMPARE(d.prompts.messages[1].text, message);
        QCOMPARE(d.prompts.messages[1].icon, Icon::Error);
        QCOMPARE(d.document.points(), (PointList{"1.5 -2", "3 4"}));
        // The old points stay on screen in both kinds of failure, so the views must not be told of
        // a new list.
        QCOMPARE(replaced.size(), 0);
        // The two failures differ here. With a file that cannot be opened, the No has taken
        // effect: the mark is gone and the path is empty. With a refused file, mark and path are
        // as they were before the command.
        QCOMPARE(d.document.modified(), refused);
        const QString path = refused ? d.unnamed() : QString();
        QCOMPARE(d.document.currentPath(), path);
        QCOMPARE(d.document.titleText(), "Kelvot - " + path + (refused ? " *" : ""));
        // Neither an empty path nor the unnamed file counts as a chosen name, so Save must ask for
        // one after both kinds of failure.
        d.document.save();
        QCOMPARE(d.prompts.saveDialogs.size(), 1);
    }

    // The path of the data that were on the screen when a file was refused
    // stays theirs: Save goes there, and the refused file keeps its bytes.
    void refusedFileIsNotOverwritten_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("Open") << "Open";
        QTest::newRow("Last file") << "Last file";
    }

    void refusedFileIsNotOverwritten() {
        QFETCH(QString, command);
        const QByteArray refusedBytes = "1 \t2\r\n3 \tZ\r\n";
        Document d;
        // Gives the list a real name first; the point added after the save makes it modified
        // again. Both are needed to see whether the refused file takes over the path.
        d.prompts.saveAnswers = {d.path("mine.txt")};
        d.document.saveAs();
        d.document.addPoint({"5", "6", "", ""});
        QVERIFY(writeFile(d.path("refused.txt"), refusedBytes));
        // Replaces the entry that saveAs has just set to mine.txt, so that both commands run into
        // the same refused file.
        d.settings.lastFile = QFile::encodeName(d.path("refused.txt"));
        d.prompts.answers = {Answer::No, Answer::Ok, Answer::Yes}; // drop, refused, overwrite
        d.prompts.openAnswers = {d.path("refused.txt")};

        if (command == "Open")
            d.document.open();
        else
            d.document.openRecentFile();
        QCOMPARE(d.document.currentPath(), d.path("mine.txt"));
        // The discard question was answered with No, yet the points still count as unsaved,
        // because the refused file did not replace them.
        QVERIFY(d.document.modified());
        d.document.save();

        QCOMPARE(d.readFile("refused.txt"), refusedBytes);
        QCOMPARE(d.readFile("mine.txt"), QByteArray("1.5 \t-2\r\n3 \t4\r\n5 \t6\r\n"));
        QVERIFY(!d.document.modified());
    }

    void saveWithoutPoints_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<QString>("message");

        QTest::newRow("Save As") << Language::English << true << "No data to save.";
        QTest::newRow("Save of an unnamed list")
            << Language::English << false << "No data to save.";
        QTest::newRow("German")
            << Language::German << true
            << "Keine Daten vorhanden.\n\nLeerer Datensatz wurde nicht gespeichert.";
    }

    void saveWithoutPoints() {
        QFETCH(Language, language);
        QFETCH(bool, saveAs);
        QFETCH(QString, message);

        Document d(OutputFormat::TextDecimalPoint, language);
        // Lets newList drop the fixture's two points without saving them, which leaves an empty,
        // unnamed list.
        d.prompts.answers = {Answer::No};
        d.document.newList();
        // Taken just before the command, so files that the setup itself has left in the directory
        // do not count as a difference.
        const QStringList before = QDir(d.dir.path()).entryList(QDir::Files);
        d.prompts.messages.clear();

        if (saveAs)
            d.document.saveAs();
        else
            d.document.save();

        QCOMPARE(d.prompts.messages.size(), 1);
        QCOMPARE(d.prompts.messages[0].text, message);
        QCOMPARE(d.prompts.messages[0].icon, Icon::Information);
        // The check for points comes before the choice of a file, so the user is not asked for a
        // name that would then not be used.
        QVERIFY(d.prompts.saveDialogs.isEmpty());
        QCOMPARE(QDir(d.dir.path()).entryList(QDir::Files), before);
        QCOMPARE(d.document.currentPath(), d.unnamed());
    }

    // The question before the end: No saves nothing, Yes saves as Save does.
    void closeQuestion_data() {
        // The last column holds the bytes expected in run1.txt at the end. It exists with old
        // bytes in all rows, so an unwanted write shows up as well as a missing one.
        QTest::addColumn<bool>("named");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("saveAs");
        QTest::addColumn<QByteArray>("run1");

        const QByteArray old = "9 \t9\r\n", saved = "1.5 \t-2\r\n3 \t4\r\n";
        QTest::newRow("No") << true << QStringList{"no"} << "" << old;
        QTest::newRow("Yes, overwrite Yes") << true << QStringList{"yes", "yes"} << "" << saved;
        QTest::newRow("Yes, overwrite No") << true << QStringList{"yes", "no"} << "" << old;
        // One answer is enough although run1.txt exists: the chosen name already has the format's
        // extension, so the document asks no overwrite question of its own after the save dialog.
        QTest::newRow("Yes, unnamed, Save As")
            << false << QStringList{"yes"} << "run1.txt" << saved;
        QTest::newRow("Yes, unnamed, Save As cancelled")
            << false << QStringList{"yes"} << "" << old;
        QTest::newRow("Cancel") << true << QStringList{"cancel"} << "" << old;
    }

    void closeQuestion() {
        QFETCH(bool, named);
        QFETCH(QStringList, answers);
        QFETCH(QString, saveAs);
        QFETCH(QByteArray, run1);

        Document d;
        QVERIFY(writeFile(d.path("run1.txt"), "9 \t9\r\n"));
        if (named) {
            d.prompts.saveAnswers = {d.path("run1.txt")};
            d.document.saveAs();
            // The saveAs above has just put the two points into the file. The old bytes go back
            // in, so that a later write of the same points can be told from no write at all.
            QVERIFY(writeFile(d.path("run1.txt"), "9 \t9\r\n"));
            // Adding a point and deleting it again sets the modified mark but leaves the two
            // original points. Named and unnamed rows can therefore expect the same saved bytes.
            d.document.addPoint({"5", "6", "", ""});
            d.document.deleteLastPoint();
        }
        d.prompts.messages.clear();
        d.prompts.answers = answersFrom(answers);
        d.prompts.saveAnswers = {saveAs.isEmpty() ? QString() : d.path(saveAs)};

        const bool closes = d.document.offerSaveOnClose();

        // Only Cancel makes the call return false. After Yes it returns true also where the
        // overwriting is declined or the save dialog cancelled.
        QCOMPARE(closes, answers[0] != "cancel");
        QCOMPARE(d.prompts.messages[0].text, closeText);
        QCOMPARE(d.prompts.messages[0].buttons, UserPrompts::Buttons::YesNoCancel);
        QCOMPARE(d.prompts.messages[0].icon, Icon::Question);
        // Catches questions beyond the scripted ones as well as missing ones.
        QCOMPARE(d.prompts.messages.size(), answers.size());
        QCOMPARE(d.readFile("run1.txt"), run1);
    }

    // The last file reopens; a file that is gone leaves an empty list without a message.
    void lastFile() {
        Document d;
        const QString path = d.path("run1.txt");
        d.prompts.saveAnswers = {path};
        d.document.saveAs();
        d.document.newList();
        d.document.openRecentFile();
        QCOMPARE(d.document.points(), (PointList{"1.5  -2", "3  4"}));
        QVERIFY(!d.document.modified());

        // Unlike open, which keeps the points and clears the path when a file is missing, the
        // last-file entry empties the list and keeps the path. The final check covers the whole
        // test, as the messages are not cleared on the way.
        QVERIFY(QFile::remove(path));
        d.document.openRecentFile();
        QVERIFY(d.document.points().isEmpty());
        QCOMPARE(d.document.currentPath(), path);
        QVERIFY(d.prompts.messages.isEmpty());
    }

    // A write that fails keeps the old file, the modified mark, the last file
    // and the journal's unsaved points, and the message names the file and
    // the system's reason. A few points are one small write, which a
    // buffered file would fail only as it is committed.
    void failedWrite_data() {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("mediumFull");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("message");

        const QString folder = "Data not saved!\n\n%1 is a folder.";
        // The file size limit imitates a full medium, so the system's reason reads "File too
        // large". The text for a medium that is really full is checked in saveOnAFullMedium. The
        // %1 is replaced by the target's path.
        const QString full = notSaved + "\n\n%1 cannot be written (File too large).";
        QTest::newRow("Save, medium full") << false << "run1.txt" << true << 2000 << full;
        QTest::newRow("Save, a few points, medium full")
            << false << "run1.txt" << true << 3 << full;
        QTest::newRow("Save As over a file, medium full")
            << true << "run1.txt" << true << 2000 << full;
        QTest::newRow("Save As over a file, a few points, medium full")
            << true << "run1.txt" << true << 3 << full;
        QTest::newRow("Save As to a new file, medium full")
            << true << "new.txt" << true << 2000 << full;
        QTest::newRow("Save, target is a directory") << false << "dir.txt" << false << 3 << folder;
        QTest::newRow("Save As, target is a directory")
            << true << "dir.txt" << false << 3 << folder;
    }

    void failedWrite() {
        QFETCH(bool, saveAs);
        QFETCH(QString, target);
        QFETCH(bool, mediumFull);
        QFETCH(int, points);
        QFETCH(QString, message);

        const QByteArray old = "9 \t9\r\n";
        Document d;
        QVERIFY(writeFile(d.path("run1.txt"), old));
        QVERIFY(writeFile(d.path("dir.csv"), old));
        QVERIFY(QDir(d.dir.path()).mkdir("dir.txt"));
        if (!saveAs) {
            // Name the list after the target: open dir.csv or run1.txt, add the points again.
            d.prompts.answers = {Answer::No};
            // A directory cannot be opened to give the list its name. Opening dir.csv while the
            // format is text makes Save change the extension and aim at dir.txt, which is the
            // directory.
            d.prompts.openAnswers = {d.path(target == "dir.txt" ? "dir.csv" : target)};
            d.document.open();
        }
        for (int i = 0; i < points; ++i)
            d.document.addPoint({QByteArray::number(i) + ".125", "-0.5", "", ""});
        const JournalRecovery journalled = d.journal();
        // Hidden entries are included so that a temporary file with a leading dot would be noticed
        // too.
        const QStringList files = QDir(d.dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
        const QString before = d.document.currentPath();
        d.prompts.messages.clear();
        d.prompts.answers = {Answer::Yes}; // overwrite
        d.prompts.saveAnswers = {d.path(target)};
        // The temporary file is gone by the time the message is up.
        QStringList filesDuringMessage;
        // Each prompt overwrites the list, so what remains after the command comes from the last
        // prompt, the failure message.
        d.prompts.duringPrompt = [&] {
            filesDuringMessage = QDir(d.dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
        };
        {
            // The limit ends with this block, before the checks below touch any files. Without
            // mediumFull the optional stays empty and no limit is set.
            std::optional<FileSizeLimit> full;
            // The limit is 6 + 10 = 16 bytes. That holds the old file, but not even the small
            // rows: three points such as "0.125 \t-0.5\r\n" have 13 bytes each, 39 together.
            if (mediumFull)
                full.emplace(old.size() + 10);
            if (saveAs)
                d.document.saveAs();
            else
                d.document.save();
        }

        // Looks at the last message because the number varies: Save to an existing file asks about
        // overwriting before it fails.
        QCOMPARE(d.prompts.messages.last().text, message.arg(d.path(target)));
        QCOMPARE(filesDuringMessage, files);
        QCOMPARE(d.readFile("run1.txt"), old);
        QVERIFY(QFileInfo(d.path("dir.txt")).isDir());
        QCOMPARE(QDir(d.dir.path()).entryList(QDir::AllEntries | QDir::Hidden), files);
        QVERIFY(d.document.modified());
        // Save keeps the path it tried; a failed Save As goes back to the one before.
        const QString path = saveAs ? before : d.path(target);
        QCOMPARE(d.document.currentPath(), path);
        QCOMPARE(d.document.titleText(), "Kelvot - " + path + " *");
        QCOMPARE(d.settings.lastFile, QByteArray());
        QCOMPARE(d.document.recentFile(), QString());
        QCOMPARE(d.journal().points, journalled.points);
        QCOMPARE(d.journal().unsaved, journalled.unsaved);
        // Keeps the two comparisons above from passing on an empty journal. It is "at least"
        // because in the Save As rows the fixture's two points are unsaved too, while in the Save
        // rows they were dropped.
        QVERIFY(journalled.unsaved >= points);
    }

    // A list opened from a medium that then fills up: Save says so and keeps
    // everything; once there is space again the same Save writes the file.
    void saveOnAFullMedium() {
        Document d;
        // Lies inside the fixture's directory and is declared after it, so it is destroyed while
        // that directory is still there. Where it cannot be mounted, the test is skipped and does
        // not fail.
        SmallFileSystem medium(d.path("small"), 64);
        if (!medium.mounted())
            QSKIP(qPrintable(medium.whyNot()));
        const QByteArray old = "9 \t9\r\n";
        const QString path = medium.path("run1.txt");
        QVERIFY(writeFile(path, old));
        d.prompts.answers = {Answer::No};
        d.prompts.openAnswers = {path};
        d.document.open();
        d.document.addPoint({"1.5", "-2", "", ""});
        const JournalRecovery journalled = d.journal();
        // Filled only after the file has been opened and a point added, so that the save is the
        // first step to meet the lack of space.
        QVERIFY(medium.fill());

        d.prompts.messages.clear();
        d.prompts.answers = {Answer::Yes}; // overwrite
        d.document.save();
        // The overwrite question comes first, then the failure message.
        QCOMPARE(d.prompts.messages.size(), 2);
        QCOMPARE(d.prompts.messages[1].text,
                 notSaved + "\n\n" + path + " cannot be written (No space left on device).");
        QCOMPARE(::readFile(path), old);
        QVERIFY(d.document.modified());
        QCOMPARE(d.document.titleText(), "Kelvot - " + path + " *");
        QCOMPARE(d.journal().points, journalled.points);
        // Only the added point is unsaved; the one read from the file counts as saved.
        QCOMPARE(d.journal().unsaved, 1);

        QVERIFY(medium.free());
        // The old file is still in place, so the second attempt asks about overwriting again.
        d.prompts.answers = {Answer::Yes};
        d.document.save();
        QCOMPARE(::readFile(path), old + "1.5 \t-2\r\n");
        QVERIFY(!d.document.modified());
        QCOMPARE(d.journal().unsaved, 0);
    }

    // The dialogs and the questions speak the language of the settings.
    void dialogTexts_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<OutputFormat>("format");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("openTitle");
        QTest::addColumn<QString>("openFilter");
        QTest::addColumn<QString>("saveTitle");
        QTest::addColumn<QString>("saveFilter");
        QTest::addColumn<QString>("saveName");

        // Qt's file dialogs split a filter string at each ";;" into separate entries, so the
        // separators are part of the text to keep.
        const QString openEnglish =
            "Text Files (*.txt);;Excel Files (*.csv);;Kelvot Files (*.txt *.csv);;All (*.*)";
        const QString openGerman = "Textdateien (*.txt);;Excel-Dateien (*.csv);;"
                                   "Kelvot Daten (*.txt *.csv);;Alle Dateien (*.*)";
        const QString questionGerman = "Der aktuelle Datensatz wurde noch nicht gesichert!\n\n"
                                       "Die Daten gehen verloren.\n\nErst sichern ?";
        QTest::newRow("English, text")
            << Language::English << OutputFormat::TextDecimalPoint << discardText
            << "Kelvot Open file ..." << openEnglish << "Kelvot File save as ..."
            << "Text file(*.txt)"
            << "Unnamed.txt";
        QTest::newRow("English, csv")
            << Language::English << OutputFormat::ExcelCsv << discardText << "Kelvot Open file ..."
            << openEnglish << "Kelvot File save as ..."
            << "Excel file (*.csv)"
            << "Unnamed.csv";
        QTest::newRow("German, comma")
            << Language::German << OutputFormat::TextDecimalComma << questionGerman
            << "Kelvot Datei öffnen ..." << openGerman << "Kelvot Datei speichern unter ..."
            << "Text-Datei(*.txt)"
            << "Unnamed.txt";
        QTest::newRow("German, csv")
            << Language::German << OutputFormat::ExcelCsv << questionGerman
            << "Kelvot Datei öffnen ..." << openGerman << "Kelvot Datei speichern unter ..."
            << "Excel-Datei (*.csv)"
            << "Unnamed.csv";
    }

    void dialogTexts() {
        QFETCH(Language, language);
        QFETCH(OutputFormat, format);
        QFETCH(QString, question);
        QFETCH(QString, openTitle);
        QFETCH(QString, openFilter);
        QFETCH(QString, saveTitle);
        QFETCH(QString, saveFilter);
        QFETCH(QString, saveName);

        Document d(format, language);
        // Comes before open, while the points are unsaved. Had it written a file, the modified
        // mark would be gone and open would not ask the question checked below.
        d.document.saveAs();
        d.document.open();

        QCOMPARE(d.prompts.saveDialogs.size(), 1);
        QCOMPARE(d.prompts.saveDialogs[0].title, saveTitle);
        QCOMPARE(d.prompts.saveDialogs[0].filter, saveFilter);
        QCOMPARE(d.prompts.saveDialogs[0].initial, d.path(saveName));
        QCOMPARE(d.prompts.messages.size(), 1);
        QCOMPARE(d.prompts.messages[0].text, question);
        QCOMPARE(d.prompts.openDialogs.size(), 1);
        QCOMPARE(d.prompts.openDialogs[0].title, openTitle);
        QCOMPARE(d.prompts.openDialogs[0].filter, openFilter);
        // The open dialog starts with this pattern whatever the language or format, also in the
        // CSV rows.
        QCOMPARE(d.prompts.openDialogs[0].initial, QString("*.txt"));
    }

    // Open and New replace the list; a save-key point that came during their
    // questions and dialogs joins the new list, marked unsaved.
    void saveKeyPointDuringAReplacingCommand_data() {
        QTest::addColumn<bool>("open");
        QTest::addColumn<PointList>("expected");
        // The file's point has two blanks and the save-key point one, and the latter comes last
        // because it joins the list that has just been read.
        QTest::newRow("Open") << true << PointList{"1.5  2.5", "7 8"};
        QTest::newRow("New") << false << PointList{"7 8"};
    }

    void saveKeyPointDuringAReplacingCommand() {
        QFETCH(bool, open);
        QFETCH(PointList, expected);
        Document d;
        QVERIFY(writeFile(d.path("run1.txt"), "1.5 \t2.5\r\n"));
        d.prompts.answers = {Answer::No}; // drop the unsaved points
        d.prompts.openAnswers = {d.path("run1.txt")};
        // Runs at the first prompt, the discard question, while the old points are still in the
        // list. It then removes itself, since Open goes on to show a file dialog, which would
        // otherwise add the point a second time.
        d.prompts.duringPrompt = [&] {
            d.document.addSaveKeyPoints({{"7", "8", "", ""}});
            d.prompts.duringPrompt = nullptr;
        };
        if (open)
            d.document.open();
        else
            d.document.newList();

        // The late point must survive the No that drops the two points before it, because the
        // question was asked before it came.
        QCOMPARE(d.document.points(), expected);
        QVERIFY(d.document.modified());
        QVERIFY(d.document.titleText().endsWith(" *"));
    }

    // What the views are told: an added point with the count before it, a
    // deleted one, a replaced list, and the title whenever it changes.
    void tellsTheViews() {
        Document d;
        // The spies start after the fixture has added its two points, so their counts begin at 0
        // while the first reported count is 2.
        QSignalSpy added(&d.document, &PointDocument::pointAdded);
        QSignalSpy deleted(&d.document, &PointDocument::lastPointDeleted);
        QSignalSpy replaced(&d.document, &PointDocument::listReplaced);
        QSignalSpy title(&d.document, &PointDocument::titleChanged);

        d.document.addPoint({"5", "6", "", ""});
        QCOMPARE(added.size(), 1);
        QCOMPARE(added[0][0].toInt(), 2);
        QCOMPARE(title.size(), 0); // already modified

        d.document.deleteLastPoint();
        QCOMPARE(deleted.size(), 1);

        d.prompts.answers = {Answer::No};
        d.document.newList();
        QCOMPARE(replaced.size(), 1);
        // The path stays the same here; the title changes only because its " *" goes.
        QCOMPARE(title.size(), 1); // modified cleared
        QCOMPARE(d.document.titleText(), "Kelvot - " + d.unnamed());

        // On an empty list the call must do nothing at all: no signal, and no modified mark that
        // would later lead to a needless question.
        d.document.deleteLastPoint(); // nothing to delete
        QCOMPARE(deleted.size(), 1);
        QVERIFY(!d.document.modified());
    }

    // Save-key points that came together are added in order, one for each
    // report, and told once, with the count before the last of them. A text
    // that is no number is stored as 0 and noted with its point's number.
    void saveKeyPointsComeTogether() {
        Document d;
        QSignalSpy added(&d.document, &PointDocument::pointAdded);
        QSignalSpy notes(&d.document, &PointDocument::statusNote);
        d.document.addSaveKeyPoints(
            {{"7", "8", "", ""}, {"9", "1x", "", ""}, {"10", "11", "", ""}});

        QCOMPARE(d.document.points(), (PointList{"1.5 -2", "3 4", "7 8", "9 0", "10 11"}));
        QCOMPARE(added.size(), 1);
        // The fixture's 2 points and the 3 new ones make 5, so the count before the last is 4. A
        // view that is told only once learns from it where the last point stands.
        QCOMPARE(added[0][0].toInt(), 4);
        QCOMPARE(notes.size(), 1);
        // The number counts from 1 and includes the fixture's points: the report with "1x" is the
        // second new one, so it is point 2 + 2 = 4. The note quotes the text as it came, since the
        // list shows only the 0.
        QCOMPARE(notes[0][0].toString(), QString("Point 4 stored with 0, not a number: Y \"1x\""));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed and questions have to go through
// the scripted prompts. The moc output is included below because a class with Q_OBJECT is defined
// in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPointDocument)
#include "tst_pointdocument.moc"
