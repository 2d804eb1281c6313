#include "acquisitiontestaccess.h"
#include "framefixture.h"
#include "gui/readout/readoutbar.h"
#include "heldframe.h"
#include "settingsmenu.h"
#include "windowcontrols.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <clocale>

// The language command: menu bars, readout-bar captions and texts chosen by
// language; the process locale is left as the application set it.
class TestLanguageSwitch : public QObject {
    Q_OBJECT
  private slots:
    void menuBarFollows_data();
    void menuBarFollows();
    void captionsFollow_data();
    void captionsFollow();
    void actionsFollowInMenusToolbarAndKeys();
    void menusHaveDistinctMnemonics_data();
    void menusHaveDistinctMnemonics();

  private:
    void addSwitchRows();
};

namespace {

Language languageOf(const QString& command) {
    return command == "languageD" ? Language::German : Language::English;
}

QString aboutTitle(FrameFixture& f) {
    QString title;
    f.dialogs.onDialog = [&title](QDialog& dialog) {
        title = dialog.windowTitle();
        return int(QDialog::Rejected);
    };
    commandAction(*f.frame, "about")->trigger();
    return title;
}

} // namespace

void TestLanguageSwitch::addSwitchRows() {
    QTest::addColumn<char>("startLanguage");
    QTest::addColumn<QStringList>("commands");

    QTest::newRow("German to English") << 'D' << QStringList{"languageE"};
    QTest::newRow("English to German") << 'E' << QStringList{"languageD"};
    QTest::newRow("German, English, German") << 'D' << QStringList{"languageE", "languageD"};
    QTest::newRow("German already in force") << 'D' << QStringList{"languageD"};
    QTest::newRow("English already in force") << 'E' << QStringList{"languageE"};
}

void TestLanguageSwitch::menuBarFollows_data() {
    addSwitchRows();
}

void TestLanguageSwitch::menuBarFollows() {
    QFETCH(char, startLanguage);
    QFETCH(QStringList, commands);

    FrameFixture f;
    QVERIFY(f.start(settingsFileBytes(2, "COM1", 9600, 0, startLanguage)));
    const QByteArray processLocale = std::setlocale(LC_ALL, nullptr);
    for (const QString& command : commands) {
        commandAction(*f.frame, command)->trigger();
        const bool german = languageOf(command) == Language::German;

        QCOMPARE(f.frame->settings().language, languageOf(command));
        QMenuBar* bar = f.frame->menuBar();
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->actions().at(1)->text(), QString(german ? "&Einstellungen" : "&Setup"));
        QCOMPARE(checkedSettingsItems(bar).last(), command);
        QCOMPARE(aboutTitle(f), QString(german ? "Info über Kelvot" : "About Kelvot"));

        // A switch changes the program's texts, not the process locale.
        QCOMPARE(QByteArray(std::setlocale(LC_ALL, nullptr)), processLocale);
    }
}

void TestLanguageSwitch::captionsFollow_data() {
    addSwitchRows();
}

void TestLanguageSwitch::captionsFollow() {
    QFETCH(char, startLanguage);
    QFETCH(QStringList, commands);

    FrameFixture f;
    QVERIFY(f.start(settingsFileBytes(2, "COM1", 9600, 0, startLanguage)));
    auto* take = f.frame->readoutBar()->findChild<QGroupBox*>("takeGroup");
    auto* remove = f.frame->readoutBar()->findChild<QLabel*>("deleteCaption");
    QVERIFY2(take && remove, "the readout bar carries its two captions");

    for (const QString& command : commands) {
        commandAction(*f.frame, command)->trigger();
        const bool german = languageOf(command) == Language::German;
        QCOMPARE(take->title(), QString(german ? "Wert übernehmen" : "GET POSITION"));
        QCOMPARE(remove->text(), QString(german ? "Letzten Wert löschen" : "Delete last position"));
    }
}

// The menus, the toolbar and the keys share one action per command: a switch
// retranslates that action, and its key still acts through it.
void TestLanguageSwitch::actionsFollowInMenusToolbarAndKeys() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2, 'D'));
    QAction* fileNew = commandAction(*f.frame, "fileNew");
    QAction* zeroX = commandAction(*f.frame, "zeroX");
    QVERIFY(f.frame->findChild<QToolBar*>()->actions().contains(fileNew));
    QMenu* fileMenu = f.frame->menuBar()->actions().first()->menu();
    QVERIFY(fileMenu->actions().contains(fileNew));

    const struct {
        const char* command;
        QString fileNew;
        QString zeroX;
    } steps[] = {{"languageE", "&New\tCtrl+N", "Zero of X-axis ('X')"},
                 {"languageD", "&Neu\tStrg+N", "Nullen der X-Achse ('X')"}};
    for (const auto& step : steps) {
        commandAction(*f.frame, step.command)->trigger();
        QCOMPARE(commandAction(*f.frame, "fileNew"), fileNew);
        QCOMPARE(fileNew->text(), step.fileNew);
        QCOMPARE(zeroX->text(), step.zeroX);

        AcquisitionState& acq = AcquisitionTestAccess::state(f.frame->acquisition());
        acq.zeroRequest[AxisX] = false;
        QSignalSpy triggered(zeroX, &QAction::triggered);
        pressKey(f.frame.get(), Qt::Key_X);
        QCOMPARE(triggered.size(), 1);
        QVERIFY(acq.zeroRequest[AxisX]);
    }
}

void TestLanguageSwitch::menusHaveDistinctMnemonics_data() {
    QTest::addColumn<char>("language");
    QTest::newRow("English") << 'E';
    QTest::newRow("German") << 'D';
}

// Every menu of the menu bar opens with Alt and a letter of its own, and
// within each menu no two items share their letter.
void TestLanguageSwitch::menusHaveDistinctMnemonics() {
    QFETCH(char, language);
    FrameFixture f;
    QVERIFY(f.start(settingsFileBytes(2, "COM1", 9600, 0, language)));
    QMap<QKeySequence, QString> seen;
    for (const QAction* menu : f.frame->menuBar()->actions()) {
        const QKeySequence key = QKeySequence::mnemonic(menu->text());
        QVERIFY2(!key.isEmpty(), qPrintable(menu->text() + " has no mnemonic"));
        QVERIFY2(!seen.contains(key),
                 qPrintable(menu->text() + " shares its mnemonic with " + seen.value(key)));
        seen.insert(key, menu->text());
    }
    QCOMPARE(seen.size(), 5);

    QList<const QMenu*> menus;
    for (const QAction* menu : f.frame->menuBar()->actions())
        menus.append(menu->menu());
    while (!menus.isEmpty()) {
        const QMenu* menu = menus.takeFirst();
        QMap<QKeySequence, QString> items;
        for (const QAction* item : menu->actions()) {
            if (item->menu())
                menus.append(item->menu());
            const QKeySequence key = QKeySequence::mnemonic(item->text());
            if (key.isEmpty())
                continue;
            QVERIFY2(!items.contains(key), qPrintable(item->text() + " shares its mnemonic with " +
                                                      items.value(key) + " in " + menu->title()));
            items.insert(key, item->text());
        }
    }
}

QTEST_MAIN(TestLanguageSwitch)
#include "tst_languageswitch.moc"
