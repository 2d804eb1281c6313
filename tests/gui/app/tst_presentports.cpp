#include "acquisitiontestaccess.h"
#include "framefixture.h"
#include "gui/setup/setupdialog.h"
#include "settingsmenu.h"

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// The COM port popup of a menu bar, its items listed as they are when it opens.
QMenu* portMenu(QMenuBar* bar) {
    for (QMenu* menu : bar->findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            if (action->objectName() == "portCOM1") {
                emit menu->aboutToShow();
                return menu;
            }
    return nullptr;
}

// The present ports listed below COM1 to COM8: "text [checked]".
QStringList presentItems(QMenu* menu) {
    QStringList items;
    for (QAction* a : menu->actions())
        if (a->objectName() == "presentPort")
            items << a->text() + (a->isChecked() ? " [checked]" : "");
    return items;
}

QAction* itemOf(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

const QList<PresentPort> usbAndAcm{{"/dev/ttyUSB0", "FT232R USB UART"}, {"/dev/ttyACM0", ""}};

} // namespace

// The serial ports present on the machine, offered below COM1 to COM8 in
// the Setup menu and in the setup dialog, and kept in the settings file by
// their device path.
class TestPresentPorts : public QObject {
    Q_OBJECT
  private slots:
    void listedWhenThePopupOpens() {
        FrameFixture f;
        f.presentPorts = usbAndAcm;
        QVERIFY(f.start());
        for (QMenuBar* bar : {f.frame->menuBar()}) {
            QMenu* menu = portMenu(bar);
            QVERIFY(menu);
            QCOMPARE(presentItems(menu),
                     (QStringList{"/dev/ttyUSB0  FT232R USB UART", "/dev/ttyACM0"}));
            QVERIFY(menu->actions().at(8)->isSeparator());
            QCOMPARE(itemOf(menu, "/dev/ttyUSB0  FT232R USB UART")->statusTip(),
                     QString("Serial port /dev/ttyUSB0 (FT232R USB UART)"));
        }

        // Read afresh each time: an adapter pulled out is no longer offered.
        f.presentPorts = {{"/dev/ttyUSB1", "CP2102 & co"}};
        QMenu* menu = portMenu(f.frame->menuBar());
        QCOMPARE(presentItems(menu), QStringList{"/dev/ttyUSB1  CP2102 && co"});
        f.presentPorts = {};
        QCOMPARE(presentItems(portMenu(f.frame->menuBar())), QStringList{});
        // COM1 names no device here: it stays shown, marked, as the one configured.
        QCOMPARE(portMenu(f.frame->menuBar())->actions().size(), 10);
    }

    void configuredPortShownWhenAbsent_data() {
        QTest::addColumn<QByteArray>("port");
        QTest::addColumn<char>("language");
        QTest::addColumn<QString>("item");

        QTest::newRow("COMn without a device") << QByteArray("COM1") << 'E' << "COM1 (not present)";
        QTest::newRow("device path, German")
            << QByteArray("/dev/kelvot-missing") << 'D' << "/dev/kelvot-missing (nicht vorhanden)";
        QTest::newRow("present port") << QByteArray("/dev/ttyUSB0") << 'E' << QString();
    }

    // The configured port is shown, checked and marked, when its device is
    // missing; it cannot be chosen. A present port needs no such item.
    void configuredPortShownWhenAbsent() {
        QFETCH(QByteArray, port);
        QFETCH(char, language);
        QFETCH(QString, item);
        FrameFixture f;
        f.presentPorts = usbAndAcm;
        QVERIFY(f.start(settingsFileBytes(2, port, 9600, 0, language)));
        QMenu* menu = portMenu(f.frame->menuBar());
        QStringList marked;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && !a->isEnabled())
                marked << a->text() + (a->isChecked() ? " [checked]" : "");
        QCOMPARE(marked, item.isEmpty() ? QStringList{} : QStringList{item + " [checked]"});
        // Opened again, the item is not repeated.
        QCOMPARE(portMenu(f.frame->menuBar())->actions().size(), menu->actions().size());
        f.close();
    }

    // Choosing a present port stores its device path and reopens only on a
    // change; the check mark follows; the settings file keeps the path and
    // the next start opens it without asking.
    void chosenStoredAndKept() {
        FrameFixture f;
        f.presentPorts = usbAndAcm;
        QVERIFY(f.start());
        QVERIFY(stopAcquisition(*f.frame));
        AcquisitionState& acq = AcquisitionTestAccess::state(f.frame->acquisition());
        acq.reopenRequested = false;

        QMenu* menu = portMenu(f.frame->menuBar());
        itemOf(menu, "/dev/ttyUSB0  FT232R USB UART")->trigger();
        QCOMPARE(f.frame->settings().portName(), QByteArray("/dev/ttyUSB0"));
        QVERIFY(acq.reopenRequested);
        acq.reopenRequested = false;
        menu = portMenu(f.frame->menuBar());
        itemOf(menu, "/dev/ttyUSB0  FT232R USB UART")->trigger();
        QVERIFY(!acq.reopenRequested);

        menu = portMenu(f.frame->menuBar());
        QCOMPARE(presentItems(menu),
                 (QStringList{"/dev/ttyUSB0  FT232R USB UART [checked]", "/dev/ttyACM0"}));
        QCOMPARE(checkedSettingsItems(f.frame->menuBar()),
                 (QStringList{"baud9600", "format0", "axes2", "languageE"}));

        f.close();
        QVERIFY(f.readFile("Kelvot.cfg").contains("Port:        /dev/ttyUSB0\n"));
        QVERIFY(f.start(QByteArray()));
        QVERIFY(f.dialogs.dialogs.isEmpty());
        QCOMPARE(f.frame->settings().portName(), QByteArray("/dev/ttyUSB0"));
    }

    // The setup dialog offers them too, below COM1 to COM8 and the
    // configured COM1, which names no device here and is marked so.
    void offeredByTheSetupDialog() {
        FrameFixture f;
        f.presentPorts = usbAndAcm;
        QStringList entries;
        f.dialogs.onDialog = [&](QDialog& dialog) {
            auto* setup = qobject_cast<SetupDialog*>(&dialog);
            auto* ports = qobject_cast<QComboBox*>(setup->control(SetupDialog::PortList));
            for (int i = 0; i < ports->count(); ++i)
                entries << ports->itemText(i);
            ports->setCurrentIndex(ports->findText("/dev/ttyACM0"));
            setup->control(SetupDialog::OkButton)->setFocus();
            QTest::mouseClick(setup->control(SetupDialog::OkButton), Qt::LeftButton);
            return dialog.result();
        };
        QVERIFY(f.start(QByteArray()));
        QCOMPARE(entries, (QStringList{"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
                                       "COM8", "", "COM1 (not present)",
                                       "/dev/ttyUSB0  FT232R USB UART", "/dev/ttyACM0"}));
        QCOMPARE(f.frame->settings().portName(), QByteArray("/dev/ttyACM0"));
    }
};

QTEST_MAIN(TestPresentPorts)
#include "tst_presentports.moc"
