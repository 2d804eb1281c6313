#include "core/common/commandids.h"
#include "core/settings/settingscommands.h"

#include <QTest>

// The Setup menu's items as commands on the settings: what they store, when
// the line must be opened anew, and which item carries the check mark.
class TestSettingsCommands : public QObject {
    Q_OBJECT
  private slots:
    void storesAndAsksForAReopenOnlyOnChange_data();
    void storesAndAsksForAReopenOnlyOnChange();
    void checkMarks_data();
    void checkMarks();
    void otherCommandsAreNoSetupItems();
};

namespace {

void setUp(Settings& settings, const QByteArray& port, int baud) {
    settings.assign({2, baud, port, OutputFormat::TextDecimalPoint, Language::English, {}});
}

} // namespace

void TestSettingsCommands::storesAndAsksForAReopenOnlyOnChange_data() {
    QTest::addColumn<QByteArray>("oldPort");
    QTest::addColumn<int>("oldBaud");
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("reopen");
    QTest::addColumn<bool>("axesChosen");
    QTest::addColumn<bool>("languageChosen");
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("axes");

    QTest::newRow("port already set") << QByteArray("COM3") << 9600 << int(Cmd::Port3) << false
                                      << false << false << QByteArray("COM3") << 9600 << 0 << 2;
    QTest::newRow("another port") << QByteArray("COM3") << 9600 << int(Cmd::Port8) << true << false
                                  << false << QByteArray("COM8") << 9600 << 0 << 2;
    QTest::newRow("port no item carries") << QByteArray("COM12") << 9600 << int(Cmd::Port1) << true
                                          << false << false << QByteArray("COM1") << 9600 << 0 << 2;
    QTest::newRow("port written another way")
        << QByteArray("\\\\.\\COM1") << 9600 << int(Cmd::Port1) << true << false << false
        << QByteArray("COM1") << 9600 << 0 << 2;
    QTest::newRow("rate already set") << QByteArray("COM1") << 19200 << int(Cmd::Baud19200) << false
                                      << false << false << QByteArray("COM1") << 19200 << 0 << 2;
    QTest::newRow("another rate") << QByteArray("COM1") << 19200 << int(Cmd::Baud115200) << true
                                  << false << false << QByteArray("COM1") << 115200 << 0 << 2;
    QTest::newRow("rate no item carries")
        << QByteArray("COM1") << 14400 << int(Cmd::Baud9600) << true << false << false
        << QByteArray("COM1") << 9600 << 0 << 2;
    QTest::newRow("format") << QByteArray("COM1") << 9600 << int(Cmd::FormatExcelCsv) << false
                            << false << false << QByteArray("COM1") << 9600 << 2 << 2;
    QTest::newRow("axes") << QByteArray("COM1") << 9600 << int(Cmd::Axes4) << false << true << false
                          << QByteArray("COM1") << 9600 << 0 << 4;
    QTest::newRow("axes already set") << QByteArray("COM1") << 9600 << int(Cmd::Axes2) << false
                                      << true << false << QByteArray("COM1") << 9600 << 0 << 2;
    QTest::newRow("language") << QByteArray("COM1") << 9600 << int(Cmd::LanguageGerman) << false
                              << false << true << QByteArray("COM1") << 9600 << 0 << 2;
}

void TestSettingsCommands::storesAndAsksForAReopenOnlyOnChange() {
    QFETCH(QByteArray, oldPort);
    QFETCH(int, oldBaud);
    QFETCH(int, command);
    QFETCH(bool, reopen);
    QFETCH(bool, axesChosen);
    QFETCH(bool, languageChosen);
    QFETCH(QByteArray, port);
    QFETCH(int, baud);
    QFETCH(int, format);
    QFETCH(int, axes);

    Settings settings;
    setUp(settings, oldPort, oldBaud);
    const std::optional<SettingChange> change = runSettingsCommand(settings, command);

    QVERIFY(change);
    QCOMPARE(change->reopenPort, reopen);
    QCOMPARE(change->axes, axesChosen);
    QCOMPARE(change->language, languageChosen);
    QCOMPARE(settings.portName(), port);
    QCOMPARE(settings.baudRate.load(), baud);
    QCOMPARE(int(settings.outputFormat), format);
    QCOMPARE(settings.axisCount.load(), axes);
}

void TestSettingsCommands::checkMarks_data() {
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("checked");

    QTest::newRow("the port in force") << QByteArray("COM5") << 9600 << int(Cmd::Port5) << true;
    QTest::newRow("another port") << QByteArray("COM5") << 9600 << int(Cmd::Port1) << false;
    QTest::newRow("a port no item carries")
        << QByteArray("COM12") << 9600 << int(Cmd::Port1) << false;
    QTest::newRow("the rate in force")
        << QByteArray("COM1") << 57600 << int(Cmd::Baud57600) << true;
    QTest::newRow("a rate no item carries")
        << QByteArray("COM1") << 14400 << int(Cmd::Baud9600) << false;
    QTest::newRow("the axes in force") << QByteArray("COM1") << 9600 << int(Cmd::Axes2) << true;
    QTest::newRow("the language in force")
        << QByteArray("COM1") << 9600 << int(Cmd::LanguageEnglish) << true;
    QTest::newRow("the other language")
        << QByteArray("COM1") << 9600 << int(Cmd::LanguageGerman) << false;
}

void TestSettingsCommands::checkMarks() {
    QFETCH(QByteArray, port);
    QFETCH(int, baud);
    QFETCH(int, command);
    QFETCH(bool, checked);
    Settings settings;
    setUp(settings, port, baud);
    QCOMPARE(settingsCommandChecked(settings, command), std::optional<bool>(checked));
}

void TestSettingsCommands::otherCommandsAreNoSetupItems() {
    Settings settings;
    setUp(settings, "COM1", 9600);
    for (int command : {int(Cmd::FileNew), int(Cmd::TakeValue), int(Cmd::ViewToolbar), 0}) {
        QVERIFY(!runSettingsCommand(settings, command));
        QVERIFY(!settingsCommandChecked(settings, command));
    }
    QCOMPARE(settings.portName(), QByteArray("COM1"));
}

QTEST_GUILESS_MAIN(TestSettingsCommands)
#include "tst_settingscommands.moc"
