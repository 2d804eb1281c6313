/*
 * Reads button and menu texts from Qt widgets and compares them with an English or a German list,
 * chosen by the LANGUAGE variable. The data rows carry both lists and expected() picks one while
 * the test runs, so the same rows serve both environments. main() makes the application object
 * before a test builds its widgets, since their texts depend on the translations it loads. Only
 * the last test starts the main window.
 */
#include "framefixture.h"
#include "gui/app/kelvotapp.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include <memory>

// Qt's own texts (standard buttons, file dialogs, context menus) follow the system's
// language once the application object has loaded Qt's translations; the program's own
// texts follow its language setting. This test runs once with a neutral and once with a
// German environment, under the real application object.
class TestQtTranslations : public QObject {
    Q_OBJECT
  private slots:
    void messageBoxButtons_data();
    void messageBoxButtons();
    void fileDialogButtons_data();
    void fileDialogButtons();
    void contextMenu();
    void programTextsKeepTheirLanguage();
};

namespace {

// Only the start of LANGUAGE counts: "de_DE:en" is German, "en:de" is not, and an unset variable
// reads as empty and so as English.
bool germanSystem() {
    return qEnvironmentVariable("LANGUAGE").startsWith("de");
}

QStringList expected(const QStringList& english, const QStringList& german) {
    return germanSystem() ? german : english;
}

// Serves buttons and actions alike, as both have text(). The order is kept, mnemonics stay in as
// "&", and a separator gives an empty string.
template <typename Item> QStringList textsOf(const QList<Item*>& items) {
    QStringList texts;
    for (const Item* item : items)
        texts << item->text();
    return texts;
}

} // namespace

void TestQtTranslations::messageBoxButtons_data() {
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<QStringList>("english");
    QTest::addColumn<QStringList>("german");

    // The parentheses are needed because << binds tighter than |.
    QTest::newRow("yes, no") << (QMessageBox::Yes | QMessageBox::No) << QStringList{"&Yes", "&No"}
                             << QStringList{"&Ja", "&Nein"};
    // "OK" reads the same in both languages, so only Cancel tells them apart in this row.
    QTest::newRow("ok, cancel") << (QMessageBox::Ok | QMessageBox::Cancel)
                                << QStringList{"OK", "Cancel"} << QStringList{"OK", "Abbrechen"};
}

void TestQtTranslations::messageBoxButtons() {
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(QStringList, english);
    QFETCH(QStringList, german);
    const QMessageBox box(QMessageBox::Question, "Kelvot", "Erst sichern ?", buttons);
    QCOMPARE(textsOf(box.buttons()), expected(english, german));
}

void TestQtTranslations::fileDialogButtons_data() {
    QTest::addColumn<QFileDialog::AcceptMode>("mode");
    QTest::addColumn<QStringList>("english");
    QTest::addColumn<QStringList>("german");

    QTest::newRow("open") << QFileDialog::AcceptOpen << QStringList{"&Open", "Cancel"}
                          << QStringList{"&Öffnen", "Abbrechen"};
    QTest::newRow("save") << QFileDialog::AcceptSave << QStringList{"&Save", "Cancel"}
                          << QStringList{"S&peichern", "Abbrechen"};
}

void TestQtTranslations::fileDialogButtons() {
    QFETCH(QFileDialog::AcceptMode, mode);
    QFETCH(QStringList, english);
    QFETCH(QStringList, german);
    QFileDialog dialog;
    // A native dialog would draw its own buttons instead of filling the QDialogButtonBox searched
    // below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    QCOMPARE(textsOf(dialog.findChild<QDialogButtonBox*>()->buttons()), expected(english, german));
}

void TestQtTranslations::contextMenu() {
    QLineEdit edit;
    // The caller owns the menu; declared after edit, it is deleted before it.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QCOMPARE(textsOf(menu->actions()),
             expected({"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "", "Cu&t\tCtrl+X", "&Copy\tCtrl+C",
                       "&Paste\tCtrl+V", "Delete", "", "Select All\tCtrl+A"},
                      {"&Rückgängig\tStrg+Z", "Wieder&herstellen\tStrg+Y", "",
                       "&Ausschneiden\tStrg+X", "&Kopieren\tStrg+C", "Einf&ügen\tStrg+V", "Löschen",
                       "", "Alles auswählen\tStrg+A"}));
}

void TestQtTranslations::programTextsKeepTheirLanguage() {
    FrameFixture f;
    // With the same language on both sides, a menu that followed the system would pass as well.
    QVERIFY(f.start(settingsFileBytes(2, "COM1", 9600, 0, germanSystem() ? 'E' : 'D')));
    // The system is German and the program English, or the other way round.
    QCOMPARE(f.frame->menuBar()->actions().first()->text(), germanSystem() ? "&File" : "&Datei");
}

// Written out because QTEST_MAIN would create a plain QApplication instead of KelvotApp. The exit
// status is the result of qExec, zero when no test failed.
int main(int argc, char** argv) {
    KelvotApp app(argc, argv);
    TestQtTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qttranslations.moc"
