/*
 * Applies menu choices to a Settings object and checks both the values stored and the
 * SettingChange returned, then asks isChosen() which item is marked. Each data row names its item
 * as a short text such as "baud 9600"; withChoice() finds the matching entry in the choice tables
 * and hands it on in its own type. setUp() fixes the values a row does not give, and the expected
 * columns rely on them.
 */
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
};

namespace {

void setUp(Settings& settings, const QByteArray& port, int baud) {
    // Starts with 2 axes, the text format whose number is 0, and English. Rows that leave these
    // alone expect 2 and 0 at the end.
    settings.assign({2, baud, port, OutputFormat::TextDecimalPoint, Language::English, {}});
}

// Calls `use` with the choice that `item` names by its setting and its value
// as the settings file writes it: "port COM3", "baud 9600", "format 2",
// "axes 4", "language D". A name that no choice has calls nothing.
template <typename Use> void withChoice(const QString& item, Use use) {
    const QString setting = item.section(' ', 0, 0);
    // Takes all that follows the first space, so "port COM3" gives "COM3".
    const QString value = item.section(' ', 1);
    // Compares each entry as text, with valueOf turning it into the form used in the row.
    const auto find = [&](auto choices, auto valueOf) {
        for (const auto& c : choices)
            if (valueOf(c) == value)
                use(c);
    };
    if (setting == "port")
        find(portChoices(), [](const PortChoice& c) { return QString(c.name); });
    else if (setting == "baud")
        find(baudChoices(), [](const BaudChoice& c) { return QString::number(c.rate); });
    else if (setting == "format")
        find(formatChoices(), [](const FormatChoice& c) { return QString::number(int(c.format)); });
    else if (setting == "axes")
        find(axesChoices(), [](const AxesChoice& c) { return QString::number(c.count); });
    else if (setting == "language")
        find(languageChoices(),
             [](const LanguageChoice& c) { return QString(QLatin1Char(char(c.language))); });
}

} // namespace

// The first two columns are the settings before, the item is the choice made, the three flags are
// what choose() must return, and the last four columns are the settings after.
void TestSettingsCommands::storesAndAsksForAReopenOnlyOnChange_data() {
    QTest::addColumn<QByteArray>("oldPort");
    QTest::addColumn<int>("oldBaud");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("reopen");
    QTest::addColumn<bool>("axesChosen");
    QTest::addColumn<bool>("languageChosen");
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("axes");

    // Choosing the port already in use must not have the line opened anew.
    QTest::newRow("port already set") << QByteArray("COM3") << 9600 << "port COM3" << false << false
                                      << false << QByteArray("COM3") << 9600 << 0 << 2;
    QTest::newRow("another port") << QByteArray("COM3") << 9600 << "port COM8" << true << false
                                  << false << QByteArray("COM8") << 9600 << 0 << 2;
    // The old port is not in the menu, yet picking a listed one works as any other change.
    QTest::newRow("port no item carries") << QByteArray("COM12") << 9600 << "port COM1" << true
                                          << false << false << QByteArray("COM1") << 9600 << 0 << 2;
    // Ports are compared as written. The long form of COM1 counts as another name, so the short
    // one is stored and the line is opened again.
    QTest::newRow("port written another way")
        << QByteArray("\\\\.\\COM1") << 9600 << "port COM1" << true << false << false
        << QByteArray("COM1") << 9600 << 0 << 2;
    QTest::newRow("rate already set") << QByteArray("COM1") << 19200 << "baud 19200" << false
                                      << false << false << QByteArray("COM1") << 19200 << 0 << 2;
    QTest::newRow("another rate") << QByteArray("COM1") << 19200 << "baud 115200" << true << false
                                  << false << QByteArray("COM1") << 115200 << 0 << 2;
    QTest::newRow("rate no item carries") << QByteArray("COM1") << 14400 << "baud 9600" << true
                                          << false << false << QByteArray("COM1") << 9600 << 0 << 2;
    // A new format raises none of the three flags; only the stored value changes.
    QTest::newRow("format") << QByteArray("COM1") << 9600 << "format 2" << false << false << false
                            << QByteArray("COM1") << 9600 << 2 << 2;
    QTest::newRow("axes") << QByteArray("COM1") << 9600 << "axes 4" << false << true << false
                          << QByteArray("COM1") << 9600 << 0 << 4;
    // Unlike the port and the rate, the axes are reported as chosen even when the number stays the
    // same.
    QTest::newRow("axes already set") << QByteArray("COM1") << 9600 << "axes 2" << false << true
                                      << false << QByteArray("COM1") << 9600 << 0 << 2;
    // Only the flag is checked here, as no column holds the language stored.
    QTest::newRow("language") << QByteArray("COM1") << 9600 << "language D" << false << false
                              << true << QByteArray("COM1") << 9600 << 0 << 2;
}

void TestSettingsCommands::storesAndAsksForAReopenOnlyOnChange() {
    QFETCH(QByteArray, oldPort);
    QFETCH(int, oldBaud);
    QFETCH(QString, item);
    QFETCH(bool, reopen);
    QFETCH(bool, axesChosen);
    QFETCH(bool, languageChosen);
    QFETCH(QByteArray, port);
    QFETCH(int, baud);
    QFETCH(int, format);
    QFETCH(int, axes);

    Settings settings;
    setUp(settings, oldPort, oldBaud);
    // Stays empty if no choice has the item's name, so a mistyped row fails at the check below
    // instead of passing unnoticed.
    std::optional<SettingChange> change;
    withChoice(item, [&](const auto& choice) { change = choose(settings, choice); });

    QVERIFY(change);
    QCOMPARE(change->reopenPort, reopen);
    QCOMPARE(change->axes, axesChosen);
    QCOMPARE(change->language, languageChosen);
    QCOMPARE(settings.portName(), port);
    QCOMPARE(settings.baudRate.load(), baud);
    // The enum is compared by its number, as in the rows: "format 2" must end as 2.
    QCOMPARE(int(settings.outputFormat), format);
    QCOMPARE(settings.axisCount.load(), axes);
}

void TestSettingsCommands::checkMarks_data() {
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("checked");

    QTest::newRow("the port in force") << QByteArray("COM5") << 9600 << "port COM5" << true;
    QTest::newRow("another port") << QByteArray("COM5") << 9600 << "port COM1" << false;
    // A port outside the menu leaves the items unmarked; there is no fallback to the first one.
    QTest::newRow("a port no item carries") << QByteArray("COM12") << 9600 << "port COM1" << false;
    QTest::newRow("the rate in force") << QByteArray("COM1") << 57600 << "baud 57600" << true;
    QTest::newRow("a rate no item carries") << QByteArray("COM1") << 14400 << "baud 9600" << false;
    // This row and the language rows test against the 2 axes and the English that setUp() puts in.
    QTest::newRow("the axes in force") << QByteArray("COM1") << 9600 << "axes 2" << true;
    QTest::newRow("the language in force") << QByteArray("COM1") << 9600 << "language E" << true;
    QTest::newRow("the other language") << QByteArray("COM1") << 9600 << "language D" << false;
}

void TestSettingsCommands::checkMarks() {
    QFETCH(QByteArray, port);
    QFETCH(int, baud);
    QFETCH(QString, item);
    QFETCH(bool, checked);
    Settings settings;
    setUp(settings, port, baud);
    // Empty until an item is found. Comparing it with an optional makes an unknown item fail even
    // where the row expects false.
    std::optional<bool> chosen;
    withChoice(item, [&](const auto& choice) { chosen = isChosen(settings, choice); });
    QCOMPARE(chosen, std::optional<bool>(checked));
}

QTEST_GUILESS_MAIN(TestSettingsCommands)
#include "tst_settingscommands.moc"
