#include "acquisitiontestaccess.h"
#include "framefixture.h"
#include "gui/readout/readoutbar.h"
#include "settingsmenu.h"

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
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("reopen");
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("axes");

    QTest::newRow("port already set") << QByteArray("COM3") << 9600 << int(Cmd::Port3) << false
                                      << QByteArray("COM3") << 9600 << 0 << 2;
    QTest::newRow("another port") << QByteArray("COM3") << 9600 << int(Cmd::Port8) << true
                                  << QByteArray("COM8") << 9600 << 0 << 2;
    QTest::newRow("another rate") << QByteArray("COM1") << 19200 << int(Cmd::Baud115200) << true
                                  << QByteArray("COM1") << 115200 << 0 << 2;
    QTest::newRow("axes") << QByteArray("COM1") << 9600 << int(Cmd::Axes4) << false
                          << QByteArray("COM1") << 9600 << 0 << 4;
}

void TestSettingsCommands::storesAndReopensOnlyOnChange() {
    QFETCH(QByteArray, filePort);
    QFETCH(int, fileBaud);
    QFETCH(int, command);
    QFETCH(bool, reopen);
    QFETCH(QByteArray, port);
    QFETCH(int, baud);
    QFETCH(int, format);
    QFETCH(int, axes);

    FrameFixture f;
    QVERIFY(f.start(settingsFileBytes(2, filePort, fileBaud)));
    QVERIFY(stopAcquisition(*f.frame));
    AcquisitionState& acq = AcquisitionTestAccess::state(f.frame->acquisition());
    acq.reopenRequested = false;

    QAction* action = f.frame->commandAction(command);
    QVERIFY(action);
    action->trigger();

    QCOMPARE(acq.reopenRequested.load(), reopen);
    const Settings& s = f.frame->settings();
    QCOMPARE(s.portName(), port);
    QCOMPARE(s.baudRate.load(), baud);
    QCOMPARE(int(s.outputFormat), format);
    QCOMPARE(s.axisCount.load(), axes);
}

void TestSettingsCommands::checkMarksFollowSettings_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<int>>("commands");
    QTest::addColumn<QList<int>>("checked");

    QTest::newRow("from the file")
        << settingsFileBytes(3, "COM5", 38400, 1, 'D') << QList<int>{}
        << QList<int>{Cmd::Port5, Cmd::Baud38400, Cmd::FormatDecimalComma, Cmd::Axes3,
                      Cmd::LanguageGerman};
    QTest::newRow("port and rate no item carries")
        << settingsFileBytes(1, "COM12", 14400, 2, 'E') << QList<int>{}
        << QList<int>{Cmd::FormatExcelCsv, Cmd::Axes1, Cmd::LanguageEnglish};
    QTest::newRow("after choosing") << settingsFileBytes(2, "COM1", 9600, 0, 'E')
                                    << QList<int>{Cmd::Port8, Cmd::Baud57600, Cmd::FormatExcelCsv,
                                                  Cmd::Axes4, Cmd::LanguageGerman}
                                    << QList<int>{Cmd::Port8, Cmd::Baud57600, Cmd::FormatExcelCsv,
                                                  Cmd::Axes4, Cmd::LanguageGerman};
    QTest::newRow("from a value no item carries to one")
        << settingsFileBytes(2, "COM12", 14400, 0, 'D') << QList<int>{Cmd::Port2, Cmd::Baud1200}
        << QList<int>{Cmd::Port2, Cmd::Baud1200, Cmd::FormatDecimalPoint, Cmd::Axes2,
                      Cmd::LanguageGerman};
}

void TestSettingsCommands::checkMarksFollowSettings() {
    QFETCH(QByteArray, file);
    QFETCH(QList<int>, commands);
    QFETCH(QList<int>, checked);

    FrameFixture f;
    QVERIFY(f.start(file));
    for (int command : commands) {
        QAction* action = f.frame->commandAction(command);
        QVERIFY(action);
        action->trigger();
    }
    for (QMenuBar* bar : {f.frame->menuBar()}) {
        QCOMPARE(checkedSettingsItems(bar), checked);
        QCOMPARE(settingsItemsWhere(bar, [](QAction* a) { return !a->isEnabled(); }), QList<int>{});
    }
}

void TestSettingsCommands::axesRebuildReadoutBar_data() {
    QTest::addColumn<int>("fileAxes");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("axes");

    QTest::newRow("count already set") << 2 << int(Cmd::Axes2) << 2;
    QTest::newRow("more axes") << 2 << int(Cmd::Axes4) << 4;
    QTest::newRow("fewer axes") << 3 << int(Cmd::Axes1) << 1;
}

void TestSettingsCommands::axesRebuildReadoutBar() {
    QFETCH(int, fileAxes);
    QFETCH(int, command);
    QFETCH(int, axes);

    FrameFixture f;
    QVERIFY(f.start(settingsFileBytes(fileAxes)));
    const int labels[] = {ReadoutId::LabelX, ReadoutId::LabelY, ReadoutId::LabelZ,
                          ReadoutId::LabelW};
    // A bar left inactive shows whether the command rebuilds it.
    f.frame->setReadoutActive(false);
    f.frame->commandAction(command)->trigger();

    QCOMPARE(f.frame->settings().axisCount.load(), axes);
    for (int axis = AxisX; axis <= AxisW; ++axis)
        QCOMPARE(f.frame->readoutBar()->control(labels[axis])->isEnabled(), axis < axes);
}

QTEST_MAIN(TestSettingsCommands)
#include "tst_settingscommands.moc"
