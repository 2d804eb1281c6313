#include "acquisitionthreads.h"
#include "core/common/commandids.h"
#include "core/common/userstore.h"
#include "framefixture.h"

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

namespace {

// The menu bar as lines: two blanks per level, the text, and the command id of an item.
QStringList flatten(const QList<QAction*>& actions, int depth = 0) {
    QStringList lines;
    for (QAction* a : actions) {
        const QString indent(depth * 2, ' ');
        if (a->isSeparator())
            lines << indent + "-";
        else if (a->menu())
            lines << indent + a->text() << flatten(a->menu()->actions(), depth + 1);
        else
            lines << indent + a->text() + " = " + QString::number(a->data().toInt());
    }
    return lines;
}

const QStringList germanMenu{
    "&Datei",
    "  &Neu\tStrg+N = 32793",
    "  Ö&ffnen...\tStrg+O = 32794",
    "  S&peichern\tStrg+S = 32795",
    "  Speichern &unter... = 32796",
    "  -",
    "  Letzte Datei = 57616",
    "  -",
    "  &Beenden = 57665",
    "&Einstellungen",
    "  Schnittstelle &COM",
    "    COM&1 = 32799",
    "    COM&2 = 32800",
    "    COM&3 = 32801",
    "    COM&4 = 32802",
    "    COM&5 = 32821",
    "    COM&6 = 32822",
    "    COM&7 = 32823",
    "    COM&8 = 32824",
    "  &Baudrate",
    "    1.200 = 32803",
    "    2.400 = 32804",
    "    4.800 = 32805",
    "    &9.600* = 32806",
    "    19.200 = 32807",
    "    38.400 = 32808",
    "    57.600* = 32825",
    "    115.200 = 32826",
    "  Datei&format",
    "    Textdatei mit Dezimal&punkt = 32812",
    "    Textdatei mit &Komma = 32820",
    "    &Excel Format (.csv) = 32815",
    "  &Achsen",
    "    &1 = 32816",
    "    &2 = 32817",
    "    &3 = 32818",
    "    &4 = 32819",
    "  &Sprache",
    "    &Englisch = 32776",
    "    &Deutsch = 32777",
    "&Ansicht",
    "  &Symbolleiste = 59392",
    "  S&tatusleiste = 59393",
    "  &Grafik = 33001",
    "  Große &Anzeige = 33002",
    "  &Merkmale = 33003",
    "&Messen",
    "  &Punkt\tF5 = 33201",
    "  &Gerade\tF6 = 33202",
    "  &Kreis\tF7 = 33203",
    "  Merkmal &abschließen\tF8 = 33204",
    "  -",
    "  Ab&stand = 33205",
    "  &Winkel = 33206",
    "  Schnittpunk&t = 33207",
    "  &Mittelpunkt = 33208",
    "  &Lochkreis = 33209",
    "  -",
    "  Ausri&chten = 33210",
    "  Bezug auf&heben = 33211",
    "  Ausw&ertemethode",
    "    &Kleinste Quadrate = 33212",
    "    Minimale &Zone = 33213",
    "    &Größter Pferchkreis = 33214",
    "    K&leinster Hüllkreis = 33215",
    "  Merkmal lösche&n = 33216",
    "  -",
    "  Plan speiche&rn... = 33217",
    "  Plan ö&ffnen... = 33218",
    "&?",
    "  Inf&o über Kelvot... = 57664",
};

const QStringList englishMenu{
    "&File",
    "  &New\tCtrl+N = 32793",
    "  &Open...\tCtrl+O = 32794",
    "  &Save\tCtrl+S = 32795",
    "  Save &as... = 32796",
    "  -",
    "  Last file = 57616",
    "  -",
    "  &Quit = 57665",
    "&Setup",
    "  &COM port",
    "    COM&1 = 32799",
    "    COM&2 = 32800",
    "    COM&3 = 32801",
    "    COM&4 = 32802",
    "    COM&5 = 32821",
    "    COM&6 = 32822",
    "    COM&7 = 32823",
    "    COM&8 = 32824",
    "  &Baud rate",
    "    1.200 = 32803",
    "    2.400 = 32804",
    "    4.800 = 32805",
    "    &9.600* = 32806",
    "    19.200 = 32807",
    "    38.400 = 32808",
    "    57.600* = 32825",
    "    115.200 = 32826",
    "  &File format",
    "    Text file with decimal &point = 32812",
    "    Text file with &comma = 32820",
    "    &Excel compatible (.csv) = 32815",
    "  &No. of axes",
    "    &1 = 32816",
    "    &2 = 32817",
    "    &3 = 32818",
    "    &4 = 32819",
    "  &Language",
    "    &English = 32776",
    "    &German = 32777",
    "&Display",
    "  &Symbol bar = 59392",
    "  S&tatus bar = 59393",
    "  &Plot = 33001",
    "  &Large readout = 33002",
    "  &Features = 33003",
    "&Measure",
    "  &Point\tF5 = 33201",
    "  &Line\tF6 = 33202",
    "  &Circle\tF7 = 33203",
    "  &Finish feature\tF8 = 33204",
    "  -",
    "  &Distance = 33205",
    "  An&gle = 33206",
    "  &Intersection = 33207",
    "  &Midpoint = 33208",
    "  &Bolt circle = 33209",
    "  -",
    "  &Align = 33210",
    "  Clear da&tum = 33211",
    "  Fit m&ethod",
    "    &Least squares = 33212",
    "    Minimum &zone = 33213",
    "    Maximum &inscribed = 33214",
    "    Minimum &circumscribed = 33215",
    "  Delete feat&ure = 33216",
    "  -",
    "  &Save plan... = 33217",
    "  &Open plan... = 33218",
    "&?",
    "  &About Kelvot... = 57664",
};

} // namespace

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
    void menuBarsCarryTextsAndIds();
    void toolTipsComeFromThePrompts();
    void recentFileEntryIsGrayedWhileEmpty();
    void aboutBoxTextsFollowLanguage_data();
    void aboutBoxTextsFollowLanguage();
    void initialSizeFitsTheScreen();
    void vanishedStartDirectoryFallsBackToHome();
};

void TestStartup::firstStartAsksBeforeShowingAndQuitWritesSettings() {
    FrameFixture f;
    bool windowShownBeforeDialog = true;
    f.dialogs.onDialog = [&](QDialog& dialog) {
        windowShownBeforeDialog = dialog.parentWidget() && dialog.parentWidget()->isVisible();
        return int(QDialog::Accepted);
    };
    QVERIFY(f.start(QByteArray()));
    QCOMPARE(f.dialogs.dialogs, QStringList{"SetupDialog"});
    QVERIFY(!windowShownBeforeDialog);
    QVERIFY(f.frame->acquisition().state().reopenRequested);

    f.frame->runCommand(Cmd::Quit);
    QVERIFY(!f.frame->isVisible());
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
    QVERIFY(f.start(settingsFileBytes(4, "COM3", 19200, 2, language)));
    MainFrame& frame = *f.frame;
    QVERIFY(f.dialogs.dialogs.isEmpty());
    QVERIFY(f.prompts.messages.isEmpty());
    QCOMPARE(frame.settings().axisCount.load(), 4);
    QCOMPARE(frame.settings().portName(), QByteArray("COM3"));
    QVERIFY(frame.startDir().endsWith('/'));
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
    QVERIFY(f.frame->acquisition().state().holdRequested);
    QVERIFY(f.frame->acquisition().state().reopenRequested);
    QTRY_VERIFY_WITH_TIMEOUT(!f.frame->acquisition().state().holdRequested, 10000);
    QCOMPARE(runningThreads(f.frame->acquisition()), 1);
}

void TestStartup::holdIsReleasedByTheTimer() {
    FrameFixture f;
    QVERIFY(f.start());
    QTRY_VERIFY_WITH_TIMEOUT(!f.frame->acquisition().state().holdRequested, 10000);
}

void TestStartup::closingStopsTheAcquisitionThread() {
    FrameFixture f;
    QVERIFY(f.start());
    QCOMPARE(runningThreads(f.frame->acquisition()), 1);
    f.frame->close(); // the window's close box
    QCOMPARE(runningThreads(f.frame->acquisition()), 0);
    QVERIFY(f.frame->acquisition().state().stopRequested);
    QVERIFY(QFile::exists(f.path("Kelvot.cfg")));
}

void TestStartup::menuBarsCarryTextsAndIds() {
    FrameFixture f;
    QVERIFY(f.start(settingsFileBytes(2, "COM1", 9600, 0, 'D')));
    QMenuBar* bar = f.frame->menuBar();
    QCOMPARE(flatten(bar->actions()), germanMenu);
    // The one menu bar is retranslated in place.
    f.frame->commandAction(Cmd::LanguageEnglish)->trigger();
    QCOMPARE(f.frame->menuBar(), bar);
    QCOMPARE(flatten(bar->actions()), englishMenu);
    f.frame->commandAction(Cmd::LanguageGerman)->trigger();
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
            tips << QString::number(action->data().toInt()) + " " + action->toolTip() + " | " +
                        action->statusTip();
    QCOMPARE(tips, (QStringList{"32793 New data set. | New data set.",
                                "32794 Open existing File. | Open existing File.",
                                "32795 Save Data. | Save Data.",
                                "57664 About | Display program information, version number "
                                "and copyright."}));
}

void TestStartup::recentFileEntryIsGrayedWhileEmpty() {
    FrameFixture f;
    QVERIFY(f.start());
    QAction* recent = f.frame->commandAction(Cmd::RecentFile);
    QVERIFY(recent);
    f.frame->updateCommandState(recent);
    QVERIFY(!recent->isEnabled());
    QCOMPARE(recent->text(), "Last file");

    // The list is kept in the per-user store from one run to the next.
    f.close();
    storeRecentFile("/home/operator/measurements/2026/december/run1.txt");
    QVERIFY(f.start());
    recent = f.frame->commandAction(Cmd::RecentFile);
    f.frame->updateCommandState(recent);
    QVERIFY(recent->isEnabled());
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
    f.dialogs.onDialog = [&](QDialog& dialog) {
        shownTitle = dialog.windowTitle();
        if (auto* text = dialog.findChild<QLabel*>("aboutText"))
            shownText = text->text();
        if (auto* text = dialog.findChild<QLabel*>("aboutLicence"))
            shownLicence = text->text();
        return int(QDialog::Accepted);
    };
    f.frame->runCommand(Cmd::About);
    QCOMPARE(f.dialogs.dialogs, QStringList{"AboutDialog"});
    QCOMPARE(shownTitle, title);
    QCOMPARE(shownText, "Kelvot Version 2.93");
    QCOMPARE(shownLicence, licence);
}

void TestStartup::initialSizeFitsTheScreen() {
    MainFrame frame;
    frame.setInitialGeometry();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(frame.width(), std::min(screen.width(), 780));
    QCOMPARE(frame.height(), std::min(screen.height(), 550));
    QCOMPARE(frame.geometry().center().x() / 2, screen.center().x() / 2);
}

// A start-up directory removed under the program: the settings go to the
// home directory instead, and nothing fails.
void TestStartup::vanishedStartDirectoryFallsBackToHome() {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    FrameFixture f;
    {
        QTemporaryDir gone;
        QDir::setCurrent(gone.path());
    }
    f.dialogs.onDialog = [](QDialog&) { return int(QDialog::Accepted); };
    f.frame = createMainFrame(&f.dialogs, f.ports());
    QVERIFY(f.frame);
    QCOMPARE(f.frame->startDir(), home.path() + '/');
    f.close();
    QVERIFY(QFile::exists(QDir(home.path()).filePath("Kelvot.cfg")));
    qputenv("HOME", oldHome);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
