/*
 * Starts the main window through a fixture, with settings bytes chosen by the test, and checks
 * what the user meets: questions asked, titles, menus, tips, size and the files left on closing.
 * The fixture's dialogs do not wait for a user: their names are recorded, and an onDialog callback
 * inspects the dialog and returns its result code. That callback therefore has to be set before
 * the start or the command that opens the dialog. Checks on the acquisition read its state flags
 * and count its running threads. Where a timer must run out, a QTRY macro keeps the event loop
 * going.
 */
#include "acquisitionthreads.h"
#include "core/common/userstore.h"
#include "framefixture.h"
#include "windowcontrols.h"

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

namespace {

// The menu bar as lines: two blanks per level, the text, and the keys that
// trigger an item.
QStringList flatten(const QList<QAction*>& actions, int depth = 0) {
    QStringList lines;
    for (QAction* a : actions) {
        // The depth grows by one per submenu: "&Einstellungen" has no blanks, "Schnittstelle &COM"
        // below it has two, and "COM&1" below that has four.
        QString line = QString(depth * 2, ' ') + (a->isSeparator() ? "-" : a->text());
        // toString() gives the portable key name whatever the language, which is why a German line
        // can read "Strg+N" in its text and "[Ctrl+N]" behind it.
        for (const QKeySequence& key : a->shortcuts())
            line += " [" + key.toString() + "]";
        lines << line;
        if (a->menu())
            lines << flatten(a->menu()->actions(), depth + 1);
    }
    return lines;
}

// Order counts as well as wording: flatten() lists a submenu's items directly after its own entry,
// and the lists are compared as a whole.
const QStringList germanMenu{
    "&Datei",
    "  &Neu\tStrg+N [Ctrl+N]",
    "  Ö&ffnen...\tStrg+O [Ctrl+O]",
    "  S&peichern\tStrg+S [Ctrl+S]",
    "  Speichern &unter...",
    "  -",
    "  Letzte Datei",
    "  -",
    "  &Beenden",
    "&Einstellungen",
    "  Schnittstelle &COM",
    "    COM&1",
    "    COM&2",
    "    COM&3",
    "    COM&4",
    "    COM&5",
    "    COM&6",
    "    COM&7",
    "    COM&8",
    "  &Baudrate",
    "    1.200",
    "    2.400",
    "    4.800",
    "    &9.600*",
    "    19.200",
    "    38.400",
    "    57.600*",
    "    115.200",
    "  Datei&format",
    "    Textdatei mit Dezimal&punkt",
    "    Textdatei mit &Komma",
    "    &Excel Format (.csv)",
    "  &Achsen",
    "    &1",
    "    &2",
    "    &3",
    "    &4",
    "  &Sprache",
    "    &Englisch",
    "    &Deutsch",
    "  -",
    "  &Ergebnis-Server...",
    "&Ansicht",
    "  &Symbolleiste",
    "  S&tatusleiste",
    "  &Grafik",
    "  Große &Anzeige",
    "  &Merkmale",
    "  &Ergebnisse",
    "&Messen",
    "  &Punkt\tF5 [F5]",
    "  &Gerade\tF6 [F6]",
    "  &Kreis\tF7 [F7]",
    "  Merkmal &abschließen\tF8 [F8]",
    "  -",
    "  Ab&stand",
    "  &Winkel",
    "  Schnittpunk&t",
    "  &Mittelpunkt",
    "  &Lochkreis",
    "  -",
    "  Ausri&chten",
    "  Bezug auf&heben",
    "  Ausw&ertemethode",
    "    &Kleinste Quadrate",
    "    Minimale &Zone",
    "    &Größter Pferchkreis",
    "    K&leinster Hüllkreis",
    "  Merkmal lösche&n",
    "  -",
    "  Plan speiche&rn...",
    "  Plan ö&ffnen...",
    "  -",
    "  Teil a&bschließen\tF9 [F9]",
    "&?",
    "  Inf&o über Kelvot...",
};

// Has the same structure and the same bracketed keys as the German list, line for line; an item
// added to one needs its counterpart in the other.
const QStringList englishMenu{
    "&File",
    "  &New\tCtrl+N [Ctrl+N]",
    "  &Open...\tCtrl+O [Ctrl+O]",
    "  &Save\tCtrl+S [Ctrl+S]",
    "  Save &as...",
    "  -",
    "  Last file",
    "  -",
    "  &Quit",
    "&Setup",
    "  &COM port",
    "    COM&1",
    "    COM&2",
    "    COM&3",
    "    COM&4",
    "    COM&5",
    "    COM&6",
    "    COM&7",
    "    COM&8",
    "  &Baud rate",
    "    1.200",
    "    2.400",
    "    4.800",
    "    &9.600*",
    "    19.200",
    "    38.400",
    "    57.600*",
    "    115.200",
    "  &File format",
    "    Text file with decimal &point",
    "    Text file with &comma",
    "    &Excel compatible (.csv)",
    "  &No. of axes",
    "    &1",
    "    &2",
    "    &3",
    "    &4",
    "  &Language",
    "    &English",
    "    &German",
    "  -",
    "  &Results server...",
    "&Display",
    "  &Symbol bar",
    "  S&tatus bar",
    "  &Plot",
    "  &Large readout",
    "  &Features",
    "  &Results",
    "&Measure",
    "  &Point\tF5 [F5]",
    "  &Line\tF6 [F6]",
    "  &Circle\tF7 [F7]",
    "  &Finish feature\tF8 [F8]",
    "  -",
    "  &Distance",
    "  An&gle",
    "  &Intersection",
    "  &Midpoint",
    "  &Bolt circle",
    "  -",
    "  &Align",
    "  Clear da&tum",
    "  Fit m&ethod",
    "    &Least squares",
    "    Minimum &zone",
    "    Maximum &inscribed",
    "    Minimum &circumscribed",
    "  Delete feat&ure",
    "  -",
    "  &Save plan...",
    "  &Open plan...",
    "  -",
    "  Finish pa&rt\tF9 [F9]",
    "&?",
    "  &About Kelvot...",
};

} // namespace

// Apart from initialSizeFitsTheScreen(), each test builds its own FrameFixture, so windows and
// recorded dialogs do not carry over to the next.
class TestStartup : public QObject {
    Q_OBJECT
  private slots:
    void firstStartAsksBeforeShowingAndQuitWritesSettings();
    void cancelledSetupEndsWithoutSettingsFile();
    void validSettingsStartWithoutQuestions_data();
    void validSettingsStartWithoutQuestions();
    void heldUntilTheStartTimerRunsOut();
    void holdIsReleasedByTheTimer();
    void closingStopsTheAcquisitionThread();
    void menuBarsCarryTextsAndKeys();
    void toolTipsComeFromThePrompts();
    void recentFileEntryIsGrayedWhileEmpty();
    void aboutBoxTextsFollowLanguage_data();
    void aboutBoxTextsFollowLanguage();
    void initialSizeFitsTheScreen();
    void vanishedStartDirectoryFallsBackToHome();
};

void TestStartup::firstStartAsksBeforeShowingAndQuitWritesSettings() {
    FrameFixture f;
    // Starts as true so that the check below fails if the callback never runs.
    bool windowShownBeforeDialog = true;
    f.dialogs.onDialog = [&](QDialog& dialog) {
        // A dialog without a parent also counts as "not shown before".
        windowShownBeforeDialog = dialog.parentWidget() && dialog.parentWidget()->isVisible();
        return int(QDialog::Accepted);
    };
    QVERIFY(f.start(QByteArray()));
    QCOMPARE(f.dialogs.dialogs, QStringList{"SetupDialog"});
    QVERIFY(!windowShownBeforeDialog);
    QVERIFY(f.frame->acquisition().state().reopenRequested);

    commandAction(*f.frame, "quit")->trigger();
    QVERIFY(!f.frame->isVisible());
    // The callback accepted the dialog without touching a field, so these are the defaults.
    // Triggering quit writes the file before it returns, hence no waiting.
    QCOMPARE(f.readFile("Kelvot.cfg"),
             QByteArray("Axis:        2\nBaud:        9600\nPort:        COM1\nFormat:      0\n"
                        "Language:    E\nLastFile:    \n"));
}

void TestStartup::cancelledSetupEndsWithoutSettingsFile() {
    FrameFixture f;
    f.dialogs.onDialog = [](QDialog&) { return int(QDialog::Rejected); };
    QVERIFY(!f.start(QByteArray()));
    QVERIFY(!QFile::exists(f.path("Kelvot.cfg")));

    QVERIFY(!f.start(QByteArray())); // asked again at the next start
    // The same fixture serves both starts, and its record grows: one entry for each time the user
    // was asked.
    QCOMPARE(f.dialogs.dialogs, QStringList({"SetupDialog", "SetupDialog"}));
}

void TestStartup::validSettingsStartWithoutQuestions_data() {
    QTest::addColumn<char>("language");
    QTest::newRow("English") << 'E';
    QTest::newRow("German") << 'D';
}

void TestStartup::validSettingsStartWithoutQuestions() {
    QFETCH(char, language);
    FrameFixture f;
    // Four axes and COM3 differ from the first-start defaults of 2 and COM1, so a frame that
    // ignored the file would fail the checks below.
    QVERIFY(f.start(settingsFileBytes(4, "COM3", 19200, 2, language)));
    MainFrame& frame = *f.frame;
    QVERIFY(f.dialogs.dialogs.isEmpty());
    QVERIFY(f.prompts.messages.isEmpty());
    QCOMPARE(frame.settings().axisCount.load(), 4);
    QCOMPARE(frame.settings().portName(), QByteArray("COM3"));
    QVERIFY(frame.startDir().endsWith('/'));
    // startDir() already ends in a slash, so the name is appended without another one.
    QCOMPARE(frame.document().currentPath(), frame.startDir() + "Unnamed.txt");
    QCOMPARE(frame.windowTitle(), "Kelvot - " + frame.startDir() + "Unnamed.txt");
    QVERIFY(!frame.document().modified());
    QCOMPARE(frame.menuBar()->actions().first()->text(), language == 'D' ? "&Datei" : "&File");
    QCOMPARE(runningThreads(frame.acquisition()), 1);
}

void TestStartup::heldUntilTheStartTimerRunsOut() {
    FrameFixture f;
    // No event loop runs between creation and these checks, so the timer cannot run out.
    QVERIFY(f.create());
    // Both flags have to be read before the QTRY line, whose event loop lets the timer release the
    // hold.
    QVERIFY(f.frame->acquisition().state().holdRequested);
    QVERIFY(f.frame->acquisition().state().reopenRequested);
    // The 10000 ms are only an upper limit; the macro goes on as soon as the hold is gone.
    QTRY_VERIFY_WITH_TIMEOUT(!f.frame->acquisition().state().holdRequested, 10000);
    QCOMPARE(runningThreads(f.frame->acquisition()), 1);
}

void TestStartup::holdIsReleasedByTheTimer() {
    FrameFixture f;
    QVERIFY(f.start());
    // Only the end state is checked, so this also passes if the hold is already released when
    // start() returns.
    QTRY_VERIFY_WITH_TIMEOUT(!f.frame->acquisition().state().holdRequested, 10000);
}

void TestStartup::closingStopsTheAcquisitionThread() {
    FrameFixture f;
    QVERIFY(f.start());
    // Without a running thread here, the zero after closing would prove nothing.
    QCOMPARE(runningThreads(f.frame->acquisition()), 1);
    f.frame->close(); // the window's close box
    // Counted with no wait in between: close() may not return before the thread has ended.
    QCOMPARE(runningThreads(f.frame->acquisition()), 0);
    QVERIFY(f.frame->acquisition().state().stopRequested);
    QVERIFY(QFile::exists(f.path("Kelvot.cfg")));
}

void TestStartup::menuBarsCarryTextsAndKeys() {
    FrameFixture f;
    QVERIFY(f.start(settingsFileBytes(2, "COM1", 9600, 0, 'D')));
    QMenuBar* bar = f.frame->menuBar();
    QCOMPARE(flatten(bar->actions()), germanMenu);
    // The one menu bar is retranslated in place.
    commandAction(*f.frame, "languageE")->trigger();
    // Compared before the bar is read again, because a failed QCOMPARE leaves the function and a
    // replaced bar is then never used through the old pointer.
    QCOMPARE(f.frame->menuBar(), bar);
    QCOMPARE(flatten(bar->actions()), englishMenu);
    // Switching back shows that no entry keeps its English text.
    commandAction(*f.frame, "languageD")->trigger();
    QCOMPARE(flatten(bar->actions()), germanMenu);
}

// A toolbar button's tool tip is the part of its status prompt after a line
// break, or the prompt where it has none; the status bar shows the first line.
void TestStartup::toolTipsComeFromThePrompts() {
    FrameFixture f;
    QVERIFY(f.start());
    QStringList tips;
    for (QAction* action : f.frame->findChild<QToolBar*>()->actions())
        if (!action->isSeparator())
            tips << action->objectName() + " " + action->toolTip() + " | " + action->statusTip();
    // The first three prompts have no line break, so tip and status text are equal. The last one
    // is split: "About" becomes the tip and the line before it the status text. The order is that
    // of the buttons on the bar.
    QCOMPARE(tips, (QStringList{"fileNew New data set. | New data set.",
                                "fileOpen Open existing File. | Open existing File.",
                                "fileSave Save Data. | Save Data.",
                                "about About | Display program information, version number "
                                "and copyright."}));
}

void TestStartup::recentFileEntryIsGrayedWhileEmpty() {
    FrameFixture f;
    QVERIFY(f.start());
    QAction* recent = commandAction(*f.frame, "recentFile");
    // No menu is opened in the test, so the refresh of the entries is called directly.
    updateMenus(*f.frame);
    QVERIFY(!recent->isEnabled());
    QCOMPARE(recent->text(), "Last file");

    // The list is kept in the per-user store from one run to the next.
    f.close();
    // Stored while no frame is open, so the entry can only reach the menu through the next start.
    storeRecentFile("/home/operator/measurements/2026/december/run1.txt");
    QVERIFY(f.start());
    // Looked up again because the earlier pointer belongs to the frame that was closed.
    recent = commandAction(*f.frame, "recentFile");
    updateMenus(*f.frame);
    QVERIFY(recent->isEnabled());
    // The stored path has 50 characters, so it must be shortened to at most 30 while the file name
    // at its end stays readable.
    QVERIFY(recent->text().size() <= 30);
    QVERIFY(recent->text().endsWith("run1.txt"));
}

void TestStartup::aboutBoxTextsFollowLanguage_data() {
    QTest::addColumn<char>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("licence");
    QTest::newRow("English") << 'E' << "About Kelvot"
                             << "Free software under the MIT licence";
    QTest::newRow("German") << 'D' << QString::fromUtf8("Info über Kelvot")
                            << "Freie Software unter der MIT-Lizenz";
}

void TestStartup::aboutBoxTextsFollowLanguage() {
    QFETCH(char, language);
    QFETCH(QString, title);
    QFETCH(QString, licence);
    FrameFixture f;
    QVERIFY(f.start(settingsFileBytes(2, "COM1", 9600, 0, language)));
    QString shownTitle, shownText, shownLicence;
    // The texts are copied out while the dialog is at hand. A label that is not found leaves its
    // string empty, and the comparison below fails instead of a null pointer being used.
    f.dialogs.onDialog = [&](QDialog& dialog) {
        shownTitle = dialog.windowTitle();
        if (auto* text = dialog.findChild<QLabel*>("aboutText"))
            shownText = text->text();
        if (auto* text = dialog.findChild<QLabel*>("aboutLicence"))
            shownLicence = text->text();
        return int(QDialog::Accepted);
    };
    commandAction(*f.frame, "about")->trigger();
    QCOMPARE(f.dialogs.dialogs, QStringList{"AboutDialog"});
    QCOMPARE(shownTitle, title);
    QCOMPARE(shownText, "Kelvot Version 2.93");
    QCOMPARE(shownLicence, licence);
}

void TestStartup::initialSizeFitsTheScreen() {
    MainFrame frame;
    frame.setInitialGeometry();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // On a 1024 by 768 work area the window is 780 by 550; on 640 by 480 it fills the area.
    QCOMPARE(frame.width(), std::min(screen.width(), 780));
    QCOMPARE(frame.height(), std::min(screen.height(), 550));
    // Halving absorbs a rounding difference of one pixel within an even-odd pair: centres 512 and
    // 513 both give 256.
    QCOMPARE(frame.geometry().center().x() / 2, screen.center().x() / 2);
}

// A start-up directory removed under the program: the settings go to the
// home directory instead, and nothing fails.
void TestStartup::vanishedStartDirectoryFallsBackToHome() {
    // Declared before the fixture and so destroyed after it: the directory outlasts the frame that
    // writes into it.
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    FrameFixture f;
    {
        // The destructor at the end of the block deletes the directory while it is still the
        // current one.
        QTemporaryDir gone;
        QDir::setCurrent(gone.path());
    }
    f.dialogs.onDialog = [](QDialog&) { return int(QDialog::Accepted); };
    f.frame = createMainFrame(&f.dialogs, f.ports());
    QVERIFY(f.frame);
    QCOMPARE(f.frame->startDir(), home.path() + '/');
    // The settings are written on closing, so this has to come before the check for the file.
    f.close();
    QVERIFY(QFile::exists(QDir(home.path()).filePath("Kelvot.cfg")));
    qputenv("HOME", oldHome);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
