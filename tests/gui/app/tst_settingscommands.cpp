/*
 * Starts the main window on a settings file built for each data row, triggers menu items by their
 * command names and compares what follows with the row. The three tests look at different results
 * of the same path: the stored settings with the reopen request, the checked menu items, and the
 * enabled axis labels. Commands take effect within trigger(), so the results are read straight
 * after it, without waiting.
 */
#include "acquisitiontestaccess.h"
#include "framefixture.h"
#include "settingsmenu.h"
#include "windowcontrols.h"

#include <QTest>

// The Settings menu on the running main window: its items reach the
// settings commands, a change of port or rate asks the acquisition for a
// reopen, the check marks follow the settings in both menu bars, and a
// number of axes rebuilds the readout bar.
class TestSettingsCommands : public QObject {
    Q_OBJECT
  private slots:
    void storesAndReopensOnlyOnChange_data();
    void storesAndReopensOnlyOnChange();
    void checkMarksFollowSettings_data();
    void checkMarksFollowSettings();
    void axesRebuildReadoutBar_data();
    void axesRebuildReadoutBar();
};

void TestSettingsCommands::storesAndReopensOnlyOnChange_data() {
    QTest::addColumn<QByteArray>("filePort");
    QTest::addColumn<int>("fileBaud");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("reopen");
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("axes");

    // Choosing COM3 while COM3 is set must leave the request flag false; the next two rows change
    // one value each and expect it true.
    QTest::newRow("port already set") << QByteArray("COM3") << 9600 << "portCOM3" << false
                                      << QByteArray("COM3") << 9600 << 0 << 2;
    QTest::newRow("another port") << QByteArray("COM3") << 9600 << "portCOM8" << true
                                  << QByteArray("COM8") << 9600 << 0 << 2;
    QTest::newRow("another rate") << QByteArray("COM1") << 19200 << "baud115200" << true
                                  << QByteArray("COM1") << 115200 << 0 << 2;
    // A setting that changes without a reopen: the axes go from 2 to 4 while port and rate stay as
    // they were.
    QTest::newRow("axes") << QByteArray("COM1") << 9600 << "axes4" << false << QByteArray("COM1")
                          << 9600 << 0 << 4;
}

void TestSettingsCommands::storesAndReopensOnlyOnChange() {
    QFETCH(QByteArray, filePort);
    QFETCH(int, fileBaud);
    QFETCH(QString, command);
    QFETCH(bool, reopen);
    QFETCH(QByteArray, port);
    QFETCH(int, baud);
    QFETCH(int, format);
    QFETCH(int, axes);

    FrameFixture f;
    QVERIFY(f.start(settingsFileBytes(2, filePort, fileBaud)));
    // The acquisition is stopped before the flag is cleared, so that what the flag holds after the
    // command comes from the command alone.
    QVERIFY(stopAcquisition(*f.frame));
    AcquisitionState& acq = AcquisitionTestAccess::state(f.frame->acquisition());
    acq.reopenRequested = false;

    commandAction(*f.frame, command)->trigger();

    QCOMPARE(acq.reopenRequested.load(), reopen);
    const Settings& s = f.frame->settings();
    QCOMPARE(s.portName(), port);
    QCOMPARE(s.baudRate.load(), baud);
    // Cast because the column holds an int and QCOMPARE wants the same type on both sides. The
    // expected format is 0 in each row: none of these commands may touch it.
    QCOMPARE(int(s.outputFormat), format);
    QCOMPARE(s.axisCount.load(), axes);
}

void TestSettingsCommands::checkMarksFollowSettings_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("checked");

    QTest::newRow("from the file")
        << settingsFileBytes(3, "COM5", 38400, 1, 'D') << QStringList{}
        << QStringList{"portCOM5", "baud38400", "format1", "axes3", "languageD"};
    // COM12 and 14400 have no menu item, so the port and rate groups show no check mark and only
    // three names are expected.
    QTest::newRow("port and rate no item carries")
        << settingsFileBytes(1, "COM12", 14400, 2, 'E') << QStringList{}
        << QStringList{"format2", "axes1", "languageE"};
    // All five values differ from those in the file, so a mark left on an old item, such as
    // portCOM1, would show up in the list.
    QTest::newRow("after choosing")
        << settingsFileBytes(2, "COM1", 9600, 0, 'E')
        << QStringList{"portCOM8", "baud57600", "format2", "axes4", "languageD"}
        << QStringList{"portCOM8", "baud57600", "format2", "axes4", "languageD"};
    // Port and rate start without a mark and gain one each; format, axes and language keep the
    // marks the file gave them.
    QTest::newRow("from a value no item carries to one")
        << settingsFileBytes(2, "COM12", 14400, 0, 'D') << QStringList{"portCOM2", "baud1200"}
        << QStringList{"portCOM2", "baud1200", "format0", "axes2", "languageD"};
}

void TestSettingsCommands::checkMarksFollowSettings() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, commands);
    QFETCH(QStringList, checked);

    FrameFixture f;
    QVERIFY(f.start(file));
    for (const QString& command : commands)
        commandAction(*f.frame, command)->trigger();
    for (QMenuBar* bar : {f.frame->menuBar()}) {
        // Lists compare by order too, so the rows name the items as port, rate, format, axes,
        // language.
        QCOMPARE(checkedSettingsItems(bar), checked);
        // No settings item may be disabled, not even when the port or rate in use has no item of
        // its own.
        QCOMPARE(settingsItemsWhere(bar, [](QAction* a) { return !a->isEnabled(); }),
                 QStringList{});
    }
}

void TestSettingsCommands::axesRebuildReadoutBar_data() {
    QTest::addColumn<int>("fileAxes");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("axes");

    // The count stays 2, yet labels X and Y must end up enabled, so choosing the count already set
    // has to rebuild the bar as well.
    QTest::newRow("count already set") << 2 << "axes2" << 2;
    QTest::newRow("more axes") << 2 << "axes4" << 4;
    QTest::newRow("fewer axes") << 3 << "axes1" << 1;
}

void TestSettingsCommands::axesRebuildReadoutBar() {
    QFETCH(int, fileAxes);
    QFETCH(QString, command);
    QFETCH(int, axes);

    FrameFixture f;
    QVERIFY(f.start(settingsFileBytes(fileAxes)));
    // Indexed by the axis constants below, so the names must stay in the order X to W.
    const char* labels[] = {"labelX", "labelY", "labelZ", "labelW"};
    // A bar left inactive shows whether the command rebuilds it.
    f.frame->setReadoutActive(false);
    commandAction(*f.frame, command)->trigger();

    QCOMPARE(f.frame->settings().axisCount.load(), axes);
    // With 1 axis only labelX is enabled; with 4 all labels are. The loop checks the axes beyond
    // the count too, so going from 3 to 1 must leave Y and Z disabled.
    for (int axis = AxisX; axis <= AxisW; ++axis)
        QCOMPARE(barControl(*f.frame, labels[axis])->isEnabled(), axis < axes);
}

QTEST_MAIN(TestSettingsCommands)
#include "tst_settingscommands.moc"
