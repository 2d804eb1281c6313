/*
 * Plays the user in the first-run setup dialog. Through FrameFixture a test sets dialogs.onDialog,
 * a function that gets the dialog during start-up, works its controls and returns its result;
 * start-up then goes on or ends by that result. Results are therefore gathered in local variables
 * inside the function and checked after start-up has returned. The last two tests need no
 * start-up: they build a SetupDialog directly with a given list of ports and look at its port list
 * and layout.
 */
#include "core/settings/settingsfile.h"
#include "framefixture.h"
#include "gui/setup/setupdialog.h"
#include "settingsmenu.h"
#include "windowcontrols.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// The first-run setup dialog at start-up without a settings file: what OK
// stores, and that every other way out ends the program without a file.
class TestKelvotSetup : public QObject {
    Q_OBJECT
  private slots:
    void okUntouchedStoresDefaults();
    void okStoresSelectedEntries_data();
    void okStoresSelectedEntries();
    void otherWaysOutEndStartUp_data();
    void otherWaysOutEndStartUp();
    void presentPortShownWhole_data();
    void presentPortShownWhole();
    void configuredPortMarkedWhenAbsent_data();
    void configuredPortMarkedWhenAbsent();
};

namespace {

// The dialog's drop-down list with this control id; null if the control is of another kind.
QComboBox* list(SetupDialog& setup, int id) {
    return qobject_cast<QComboBox*>(setup.control(id));
}

// Searches the application's windows instead of asking the fixture, because f.frame is set only
// when createMainFrame() returns, and the dialog functions call this while it is still running.
bool mainWindowVisible() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](QWidget* w) { return qobject_cast<MainFrame*>(w) && w->isVisible(); });
}

// Runs the program's start-up in the fixture's directory without showing the window.
void create(FrameFixture& f) {
    // The settings file is looked for in the current directory, so this has to come before the
    // window is made. f.frame stays null when start-up is given up.
    QDir::setCurrent(f.dir.path());
    f.frame = createMainFrame(&f.dialogs, f.ports());
}

} // namespace

void TestKelvotSetup::okUntouchedStoresDefaults() {
    FrameFixture f;
    // Both flags start at the value that fails below, so the test cannot pass if the dialog never
    // appears.
    bool ownedByFrame = false;
    bool windowSeen = true;
    QStringList shown;
    f.dialogs.onDialog = [&](QDialog& dialog) {
        auto* setup = qobject_cast<SetupDialog*>(&dialog);
        // Another kind of dialog is rejected; its name would then show up in the list of dialogs
        // compared below.
        if (!setup)
            return int(QDialog::Rejected);
        ownedByFrame = qobject_cast<MainFrame*>(dialog.parentWidget());
        windowSeen = mainWindowVisible();
        // Shown without a loop of its own, so the function keeps control: the click is handled
        // before mouseClick() returns, and result() can be read straight after.
        dialog.show();
        for (int id : {SetupDialog::PortList, SetupDialog::BaudList, SetupDialog::AxesList,
                       SetupDialog::FormatList})
            shown << list(*setup, id)->currentText();
        QTest::mouseClick(setup->control(SetupDialog::OkButton), Qt::LeftButton);
        return dialog.result();
    };
    create(f);

    QVERIFY(f.frame);
    QCOMPARE(f.dialogs.dialogs, QStringList{"SetupDialog"});
    QVERIFY(ownedByFrame);
    QVERIFY(!windowSeen);
    QCOMPARE(shown, (QStringList{"COM1 (not present)", "9.600 (RS232 Vexa)", "2",
                                 "Text file with decimal point"}));
    // OK asks the acquisition to reopen the port with the new settings. Both requests are still
    // pending here because nothing has carried them out yet.
    QVERIFY(f.frame->acquisition().state().holdRequested); // the thread has not run yet
    QVERIFY(f.frame->acquisition().state().reopenRequested);
    const SettingsValues defaults{
        2, 9600, "COM1", OutputFormat::TextDecimalPoint, Language::English, {}};
    QVERIFY(f.frame->settings().values() == defaults);
    // OK changes the settings in memory; the file appears when the program is quit, as the next
    // lines check.
    QVERIFY(!QFile::exists(f.path("Kelvot.cfg")));

    f.frame->show();
    commandAction(*f.frame, "quit")->trigger();
    QCOMPARE(f.readFile("Kelvot.cfg"), formatSettingsFile(defaults));

    // The list of dialogs is emptied so that it shows the second start alone, which finds the
    // settings file and has nothing to ask.
    f.dialogs.dialogs.clear();
    QVERIFY(f.start(QByteArray()));
    QCOMPARE(f.dialogs.dialogs, QStringList{});
}

void TestKelvotSetup::okStoresSelectedEntries_data() {
    // The numbers are positions in the lists, not values: 7 in the port list is COM8, 6 in the
    // baud list is 57600, and 3 in the axes list is 4 axes.
    QTest::addColumn<QList<int>>("selections"); // port, baud, axes, format; -1 leaves one
    QTest::addColumn<QString>("typed");         // typed into every list afterwards
    QTest::addColumn<bool>("pressEnter");       // Enter in the baud list instead of OK
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("axes");
    QTest::addColumn<int>("format");
    // The entries ticked in the settings menu afterwards, in the menu's order: port, baud rate,
    // format, axes, language.
    QTest::addColumn<QStringList>("checked");

    // The two lists left alone have to keep their defaults, 2 axes and format 0.
    QTest::newRow("57.600 and COM8")
        << QList<int>{7, 6, -1, -1} << QString() << false << QByteArray("COM8") << 57600 << 2 << 0
        << QStringList{"portCOM8", "baud57600", "format0", "axes2", "languageE"};
    QTest::newRow("every list") << QList<int>{2, 0, 3, 2} << QString() << false
                                << QByteArray("COM3") << 1200 << 4 << 2
                                << QStringList{"portCOM3", "baud1200", "format2", "axes4",
                                               "languageE"};
    // Typing "4" into the axes list must not select the entry "4", nor typing
    // "COM2" the second port: the edit fields take no typing.
    QTest::newRow("text typed over the selections")
        << QList<int>{7, 6, 0, 2} << QString("4COM2") << false << QByteArray("COM8") << 57600 << 1
        << 2 << QStringList{"portCOM8", "baud57600", "format2", "axes1", "languageE"};
    QTest::newRow("Enter in a list")
        << QList<int>{5, 7, 0, 1} << QString() << true << QByteArray("COM6") << 115200 << 1 << 1
        << QStringList{"portCOM6", "baud115200", "format1", "axes1", "languageE"};
}

void TestKelvotSetup::okStoresSelectedEntries() {
    QFETCH(QList<int>, selections);
    QFETCH(QString, typed);
    QFETCH(bool, pressEnter);
    QFETCH(QByteArray, port);
    QFETCH(int, baud);
    QFETCH(int, axes);
    QFETCH(int, format);
    QFETCH(QStringList, checked);

    FrameFixture f;
    f.dialogs.onDialog = [&](QDialog& dialog) {
        auto& setup = static_cast<SetupDialog&>(dialog);
        dialog.show();
        // In the order of the `selections` column, since both are read with the same index.
        const int ids[] = {SetupDialog::PortList, SetupDialog::BaudList, SetupDialog::AxesList,
                           SetupDialog::FormatList};
        for (int i = 0; i < 4; ++i) {
            QComboBox* box = list(setup, ids[i]);
            if (selections[i] >= 0)
                box->setCurrentIndex(selections[i]);
            if (!typed.isEmpty()) {
                // With the whole text selected, typing would replace the entry if the field took
                // it. It comes after the selection, so the values stored at the end show whether
                // it changed anything.
                box->lineEdit()->selectAll();
                QTest::keyClicks(box->lineEdit(), typed);
            }
        }
        if (pressEnter)
            QTest::keyClick(list(setup, SetupDialog::BaudList)->lineEdit(), Qt::Key_Return);
        else
            QTest::mouseClick(setup.control(SetupDialog::OkButton), Qt::LeftButton);
        return dialog.result();
    };
    QVERIFY(f.start(QByteArray()));

    const Settings& s = f.frame->settings();
    QCOMPARE(s.portName(), port);
    QCOMPARE(s.baudRate.load(), baud);
    QCOMPARE(s.axisCount.load(), axes);
    QCOMPARE(int(s.outputFormat), format);
    // The menu is compared too, as it shows the settings on its own and has to agree with the
    // stored values.
    QCOMPARE(checkedSettingsItems(f.frame->menuBar()), checked);
}

void TestKelvotSetup::otherWaysOutEndStartUp_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("cancel button") << 0;
    QTest::newRow("Escape key") << 1;
    QTest::newRow("close box") << 2;
}

void TestKelvotSetup::otherWaysOutEndStartUp() {
    QFETCH(int, way);

    FrameFixture f;
    bool windowSeen = false;
    f.dialogs.onDialog = [&](QDialog& dialog) {
        auto& setup = static_cast<SetupDialog&>(dialog);
        dialog.show();
        // A port is chosen first, so that there is a choice to be dropped on the way out.
        list(setup, SetupDialog::PortList)->setCurrentIndex(4);
        switch (way) {
        case 0:
            QTest::mouseClick(setup.control(SetupDialog::CancelButton), Qt::LeftButton);
            break;
        case 1:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        case 2:
            dialog.close();
            break;
        }
        windowSeen = mainWindowVisible();
        return dialog.result();
    };
    create(f);

    // Giving up the dialog leaves no window object at all, not merely a hidden one.
    QVERIFY(!f.frame);
    QVERIFY(!windowSeen);
    QVERIFY(!mainWindowVisible());
    QVERIFY(!QFile::exists(f.path("Kelvot.cfg")));

    f.dialogs.onDialog = nullptr; // rejects
    // As no file was written, the next start has to ask again: one "SetupDialog" from create() and
    // one from this start.
    QVERIFY(!f.start(QByteArray()));
    QCOMPARE(f.dialogs.dialogs, (QStringList{"SetupDialog", "SetupDialog"}));
}

void TestKelvotSetup::presentPortShownWhole_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("description");
    QTest::newRow("serial line") << "/dev/ttyS0"
                                 << "";
    QTest::newRow("usb adapter") << "/dev/ttyUSB0"
                                 << "FT232R USB UART";
    QTest::newRow("by id") << "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"
                           << "FT232R USB UART";
}

// A present port's device path fits the port list's field whole; the
// controls right of the list make room and stay inside the dialog.
void TestKelvotSetup::presentPortShownWhole() {
    QFETCH(QString, device);
    QFETCH(QString, description);
    Settings settings;
    ScriptedPrompts prompts;
    // The port under test is given last and ends up as the last entry, where the test selects it
    // whatever stands above.
    SetupDialog setup(settings, prompts, {{"/dev/ttyS1", ""}, {device, description}});
    setup.show();
    // Widths and positions are final only once the window is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&setup));
    QComboBox* ports = list(setup, SetupDialog::PortList);
    ports->setCurrentIndex(ports->count() - 1);
    QCOMPARE(ports->currentData().toString(), device);

    const QLineEdit* field = ports->lineEdit();
    // Both widths are in pixels: the path as the field's own font draws it, and the field. A path
    // wider than the field would be cut off.
    QVERIFY2(field->fontMetrics().horizontalAdvance(device) <= field->width(),
             qPrintable(QString("field %1 px wide").arg(field->width())));
    const QRect frame = setup.control(SetupDialog::PortFrame)->geometry();
    QVERIFY(frame.contains(ports->geometry()));
    // The frame may grow with a long path, but its right edge has to stay left of the axes frame,
    // or the two would overlap.
    QVERIFY(frame.right() < setup.control(SetupDialog::AxesFrame)->x());
    for (int id : {SetupDialog::OkButton, SetupDialog::CancelButton, SetupDialog::InfoButton,
                   SetupDialog::AxesList})
        QVERIFY(setup.rect().contains(setup.control(id)->geometry()));
}

void TestKelvotSetup::configuredPortMarkedWhenAbsent_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("shown");
    QTest::newRow("missing") << false << Language::English << "COM1 (not present)";
    QTest::newRow("missing, German") << false << Language::German << "COM1 (nicht vorhanden)";
    QTest::newRow("present") << true << Language::English << "COM1";
}

// As in the Setup menu, the configured port is shown marked when its device
// is missing, whole, with the present ports below it; OK keeps it.
void TestKelvotSetup::configuredPortMarkedWhenAbsent() {
    QFETCH(bool, present);
    QFETCH(Language, language);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    const QString device = dir.filePath("ttyS0");
    // A plain file in the temporary folder plays the device; in the rows without it the path leads
    // nowhere.
    if (present) {
        QFile file(device);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Points COM1 at that path before the dialog is built, so the outcome does not depend on the
    // serial ports of the machine.
    qputenv("KELVOT_COM1", QFile::encodeName(device));
    Settings settings;
    settings.assign(SettingsValues{});
    settings.language = language;
    ScriptedPrompts prompts;
    SetupDialog setup(settings, prompts, {{"/dev/ttyUSB0", "FT232R USB UART"}});
    setup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&setup));

    QComboBox* ports = list(setup, SetupDialog::PortList);
    QCOMPARE(ports->currentText(), shown);
    // The mark belongs to the text alone. The entry's data stays "COM1", and that is the name OK
    // has to store, without "(not present)".
    QCOMPARE(ports->currentData().toString(), QString("COM1"));
    QCOMPARE(ports->itemData(ports->count() - 1).toString(), QString("/dev/ttyUSB0"));
    const QLineEdit* field = ports->lineEdit();
    QVERIFY2(field->fontMetrics().horizontalAdvance(shown) <= field->width(),
             qPrintable(QString("field %1 px wide").arg(field->width())));
    QTest::mouseClick(setup.control(SetupDialog::OkButton), Qt::LeftButton);
    QCOMPARE(setup.result(), int(QDialog::Accepted));
    QCOMPARE(settings.portName(), QByteArray("COM1"));
    // The variable belongs to the whole process, so it is taken back before another row or test
    // runs.
    qunsetenv("KELVOT_COM1");
}

QTEST_MAIN(TestKelvotSetup)
#include "tst_setupdialog.moc"
