/*
 * Opens the setup dialog a single time, in initTestCase(), and keeps what it showed in members;
 * the test functions then only compare those members with the expected texts. Starting the fixture
 * with an empty byte array brings the dialog up, and the onDialog hook reads its texts, clicks the
 * information button and reads them again. The rows of texts_data() are matched by object name,
 * and the language settled in initTestCase() picks the column.
 */
#include "framefixture.h"
#include "gui/setup/setupdialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLocale>
#include <QPushButton>
#include <QTest>

// The setup dialog's texts in the language settled from the user's locale.
// Run once under a German and once under another locale; KELVOT_TEST_LANGUAGE
// names the language the run expects ('D' or 'E').
class TestSetupTexts : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void texts_data();
    void texts();
    void infoButton();

  private:
    Language m_language = Language::English;
    QMap<QString, QString> m_texts;
    QMap<QString, QString> m_textsAfterInfo;
    bool m_openAfterInfo = false;
    bool m_infoHasIcon = false;
    QList<ScriptedPrompts::Message> m_messages;
};

namespace {

// Every text the dialog shows: caption, control texts, list entries and the
// entry each list shows.
QMap<QString, QString> textsOf(const SetupDialog& setup) {
    QMap<QString, QString> texts{{"caption", setup.windowTitle()}};
    // Direct children only: the inner widgets of a combo box or a group box are not listed as
    // controls of their own.
    for (QWidget* control : setup.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString id = control->objectName();
        if (auto* group = qobject_cast<QGroupBox*>(control)) {
            texts[id] = group->title();
        } else if (auto* box = qobject_cast<QComboBox*>(control)) {
            QStringList entries;
            for (int i = 0; i < box->count(); ++i)
                entries << box->itemText(i);
            // Joined with a bar, the order and number of entries are compared too. An entry with
            // empty text leaves two bars in a row, as in COM8||COM1 (not present).
            texts[id] = entries.join('|');
            texts[id + " shows"] = box->currentText();
        } else if (!id.isEmpty()) {
            // Read by property name, this works for labels and buttons alike; a widget with no
            // text property gives an empty string rather than an error.
            texts[id] = control->property("text").toString();
        }
    }
    return texts;
}

} // namespace

void TestSetupTexts::initTestCase() {
    const QByteArray expected = qgetenv("KELVOT_TEST_LANGUAGE");
    // An unset variable reads as an empty array and stops here, before expected[0] is used as the
    // enumerator's value.
    QVERIFY(expected == "D" || expected == "E");
    m_language = Language(expected[0]);
    // The system locale must agree with the variable, or the run would test the wrong language:
    // 'D' needs a German locale, 'E' any other.
    QCOMPARE(QLocale::system().language() == QLocale::German, m_language == Language::German);

    FrameFixture f;
    f.dialogs.onDialog = [this](QDialog& dialog) {
        auto& setup = static_cast<SetupDialog&>(dialog);
        dialog.show();
        m_texts = textsOf(setup);
        auto* info = qobject_cast<QPushButton*>(setup.control(SetupDialog::InfoButton));
        m_infoHasIcon = !info->icon().isNull();
        QTest::mouseClick(info, Qt::LeftButton);
        // result() is 0 both before any decision and after a rejection, so visibility is what
        // shows that the click left the dialog open.
        m_openAfterInfo = dialog.isVisible() && dialog.result() == 0;
        m_textsAfterInfo = textsOf(setup);
        // The dialog is turned down, and the check after the hook expects start() to return false
        // for it.
        return int(QDialog::Rejected);
    };
    QVERIFY(!f.start(QByteArray()));
    // Copied out because the fixture, with its prompts, is gone when this function returns.
    m_messages = f.prompts.messages;
}

void TestSetupTexts::texts_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("english");

    const QString baud = "1.200|2.400|4.800|9.600 (RS232 Vexa)|19.200|38.400|"
                         "57.600 (RS232 VELDRIX)|115.200";
    QTest::newRow("caption") << "caption"
                             << "Kelvot Setup"
                             << "Kelvot Setup";
    QTest::newRow("OK") << "1"
                        << "OK"
                        << "OK";
    QTest::newRow("cancel") << "2"
                            << "Abbruch"
                            << "Cancel";
    QTest::newRow("prompt")
        << "1045"
        << "Bitte PC-Schnittstelle und Datei-Ausgabeformat einstellen:"
        << "Please select the PC serial port settings and the output file format:";
    QTest::newRow("baud frame") << "1043"
                                << "Baudrate"
                                << "Baud rate";
    QTest::newRow("port frame") << "1042"
                                << "Schnittstelle"
                                << "PC Port";
    QTest::newRow("format frame") << "1044"
                                  << "Dateiformat (für Ausgabe)"
                                  << "Output file format";
    QTest::newRow("axes frame") << "1047"
                                << "Achsen"
                                << "No. of axes";
    QTest::newRow("format entries")
        << "1020"
        << "Textdatei mit Dezimalpunkt|Textdatei mit Komma|Excel kompatibel (.csv)"
        << "Text file with decimal point|Text file with decimal comma|Excel compatible (.csv)";
    QTest::newRow("format shown") << "1020 shows"
                                  << "Textdatei mit Dezimalpunkt"
                                  << "Text file with decimal point";
    QTest::newRow("baud entries") << "1019" << baud << baud;
    // The fixture's COM1 names no device: the configured port is marked so.
    QTest::newRow("port entries")
        << "1026"
        << "COM1|COM2|COM3|COM4|COM5|COM6|COM7|COM8||COM1 (nicht vorhanden)"
        << "COM1|COM2|COM3|COM4|COM5|COM6|COM7|COM8||COM1 (not present)";
    QTest::newRow("port shown") << "1026 shows"
                                << "COM1 (nicht vorhanden)"
                                << "COM1 (not present)";
    QTest::newRow("axes entries") << "1027"
                                  << "1|2|3|4"
                                  << "1|2|3|4";
    // Both texts are empty here, so this row checks that the button has no text; the icon is
    // checked in infoButton().
    QTest::newRow("information button, an icon instead") << "1046"
                                                         << ""
                                                         << "";
}

void TestSetupTexts::texts() {
    QFETCH(QString, key);
    QFETCH(QString, german);
    QFETCH(QString, english);
    // value() gives an empty string for a missing key, which would pass for the row of 1046, so
    // presence is checked first.
    QVERIFY(m_texts.contains(key));
    QCOMPARE(m_texts.value(key), m_language == Language::German ? german : english);
}

void TestSetupTexts::infoButton() {
    const QString german = "Der Einstellungsdialog wird nur dann angezeigt,\n"
                           "wenn (noch) keine Konfiguration vorhanden ist.\n"
                           "Die Einstellungen können jederzeit im Programm\n"
                           "geändert werden (Menü Einstellungen) und werden\n"
                           "bei Programmende automatisch gespeichert.";
    const QString english =
        "This setup dialog is only shown the first time\n"
        "the Kelvot program is started, because there is no configuration data.\n"
        "Later on the setup can be changed in the 'Kelvot' program (menu bar: 'setup'),\n"
        "The setup will be stored when you exit the program.";

    QVERIFY(m_infoHasIcon);
    // Checked before first(), which needs a non-empty list. Exactly one also means that the whole
    // start raised no other message.
    QCOMPARE(m_messages.size(), 1);
    const ScriptedPrompts::Message& m = m_messages.first();
    QCOMPARE(m.text, m_language == Language::German ? german : english);
    QCOMPARE(m.caption, "Info");
    QCOMPARE(m.icon, UserPrompts::Icon::Information);
    QCOMPARE(m.buttons, UserPrompts::Buttons::Ok);
    QVERIFY(m_openAfterInfo);
    // Showing the information must leave caption, entries and selections as they were.
    QCOMPARE(m_textsAfterInfo, m_texts);
}

QTEST_MAIN(TestSetupTexts)
#include "tst_setuptexts.moc"
