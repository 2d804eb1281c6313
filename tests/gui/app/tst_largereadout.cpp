#include "core/common/userstore.h"
#include "core/record/pointlist.h"
#include "framefixture.h"
#include "gui/listview/pointlistview.h"
#include "gui/readout/largereadout.h"
#include "gui/readout/readoutbar.h"
#include "heldframe.h"
#include "vexasimulator.h"
#include "windowcontrols.h"

#include <QAction>
#include <QFontMetricsF>
#include <QPushButton>
#include <QTest>

// The large readout in the real main window: the Display menu's item, the
// size of its digits, and the operator's keys while it is shown.
class TestLargeReadout : public QObject {
    Q_OBJECT

    static bool checked(MainFrame& frame) {
        updateMenus(frame);
        return commandAction(frame, "viewLargeReadout")->isChecked();
    }
    static bool readoutShown(MainFrame& frame) {
        return frame.largeReadout()->isVisible() && !frame.view()->isVisible();
    }

  private slots:
    // The item shows it in the list's place with a check mark; Escape and
    // the item again return to the list; the next start shows it as left.
    void shownByTheItemLeftByEscapeAndRemembered() {
        FrameFixture f;
        QVERIFY(startHeld(f, 2));
        MainFrame& frame = *f.frame;
        QVERIFY(!readoutShown(frame));
        QVERIFY(!checked(frame));
        QCOMPARE(commandAction(frame, "viewLargeReadout")->text(), QString("&Large readout"));

        commandAction(frame, "viewLargeReadout")->trigger();
        QVERIFY(readoutShown(frame));
        QVERIFY(checked(frame));
        QVERIFY(loadLargeReadoutShown());

        pressKey(&frame, Qt::Key_Escape);
        QVERIFY(!readoutShown(frame));
        QVERIFY(!checked(frame));
        QVERIFY(!loadLargeReadoutShown());
        QCOMPARE(QApplication::focusWidget(), frame.view());

        // Escape returns with the focus anywhere in the window, and does nothing once back.
        commandAction(frame, "viewLargeReadout")->trigger();
        frame.readoutBar()->takeButton()->setFocus();
        pressKey(&frame, Qt::Key_Escape);
        QVERIFY(!readoutShown(frame));
        pressKey(&frame, Qt::Key_Escape);
        QVERIFY(!readoutShown(frame));

        commandAction(frame, "viewLargeReadout")->trigger();
        f.close();
        QVERIFY(startHeld(f, 2));
        QVERIFY(readoutShown(*f.frame));
        QVERIFY(checked(*f.frame));
        commandAction(*f.frame, "viewLargeReadout")->trigger();
        QVERIFY(!readoutShown(*f.frame));
        QVERIFY(!loadLargeReadoutShown());
    }

    // The digits of the axes together take at least a quarter of the
    // window's height, in the window as it starts and in a large one, or,
    // where the rows are wider than the value (always with one axis in a
    // window of usual shape), the value fills the width instead.
    // The widest value fits its row whole.
    void digitsFillTheWindow_data() {
        QTest::addColumn<int>("axisCount");
        QTest::addColumn<QSize>("size");
        for (int axes = 1; axes <= 4; ++axes) {
            QTest::addRow("%d axes, start size", axes) << axes << QSize();
            QTest::addRow("%d axes, 1200x900", axes) << axes << QSize(1200, 900);
        }
    }
    void digitsFillTheWindow() {
        QFETCH(int, axisCount);
        QFETCH(QSize, size);
        FrameFixture f;
        QVERIFY(startHeld(f, axisCount));
        MainFrame& frame = *f.frame;
        if (size.isValid())
            frame.resize(size);
        commandAction(frame, "viewLargeReadout")->trigger();
        LargeReadout& readout = *frame.largeReadout();
        for (int axis = 0; axis < axisCount; ++axis)
            readout.setAxisText(axis, "    -1234.567  ");
        QTRY_VERIFY_WITH_TIMEOUT(!size.isValid() || frame.size() == size, 5000);

        const QFontMetricsF metrics(readout.digitFont());
        const double digitHeight = metrics.tightBoundingRect("0123456789").height();
        const double valueWidth = metrics.horizontalAdvance("-1234.567");
        const QString shown = QString("digits %1 px high and %2 px wide, window %3x%4, readout %5")
                                  .arg(digitHeight)
                                  .arg(valueWidth)
                                  .arg(frame.width())
                                  .arg(frame.height())
                                  .arg(readout.width());
        const bool fillWidth = valueWidth >= readout.width() * 0.7;
        if (axisCount > 1)
            QVERIFY2(digitHeight * axisCount >= frame.height() / 4.0 || fillWidth,
                     qPrintable(shown));
        else
            QVERIFY2(fillWidth, qPrintable(shown));
        QVERIFY2(valueWidth < readout.width() * 0.92, qPrintable(shown));
        QVERIFY(digitHeight <= readout.rowRect(0).height());
    }

    // With the controller simulator on the line: the readout shows the
    // values, Enter takes a point, X zeroes the axis and the save key adds
    // one, all while the large readout is shown.
    void keysWorkWhileShown() {
        VexaSimulator sim;
        QVERIFY2(sim.start(), qPrintable(sim.errorString()));
        sim.setPosition(AxisX, 4321);
        sim.setPosition(AxisY, -2500);
        FrameFixture f;
        qputenv("KELVOT_COM1", sim.devicePath());
        QVERIFY(f.start(settingsFileBytes(2, "COM1", 9600)));
        MainFrame& frame = *f.frame;
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        commandAction(frame, "viewLargeReadout")->trigger();
        const LargeReadout& readout = *frame.largeReadout();
        QCOMPARE(QApplication::focusWidget(), &readout);
        QTRY_COMPARE_WITH_TIMEOUT(readout.axisText(AxisX), QByteArray("        4.321  "), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(readout.axisText(AxisY), QByteArray("       -2.500  "), 10000);

        pressKey(&frame, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(frame.document().points(), PointList{"4.321 -2.500"}, 10000);

        pressKey(&frame, Qt::Key_X);
        QTRY_COMPARE_WITH_TIMEOUT(readout.axisText(AxisX), QByteArray("        0.000  "), 10000);
        QCOMPARE(sim.position(AxisX), 0);

        sim.pressSaveKey();
        QTRY_COMPARE_WITH_TIMEOUT(frame.document().points().size(), 2, 10000);
        QVERIFY(readoutShown(frame));

        f.prompts.answers = {UserPrompts::Answer::No};
        f.close();
    }
};

QTEST_MAIN(TestLargeReadout)
#include "tst_largereadout.moc"
