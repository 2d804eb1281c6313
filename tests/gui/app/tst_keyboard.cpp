#include "acquisitiontestaccess.h"
#include "gui/listview/pointlistview.h"
#include "heldframe.h"

#include <QMenuBar>
#include <QStatusBar>

// The keyboard as the operator uses it: the accelerators act on the main
// window, but neither a focused bar button nor the menu bar's keyboard mode
// turns a stray key into a measurement.
class TestKeyboard : public QObject {
    Q_OBJECT

    static void makeReady(MainFrame& frame) {
        AcquisitionState& acq = AcquisitionTestAccess::state(frame.acquisition());
        acq.setValueText(AxisX, "1.000");
        acq.setValueText(AxisY, "2.000");
        acq.portHandle = PortHandleState::Valid;
        acq.portStatus = PortStatus();
    }

  private slots:
    void focusStartsOnTheView() {
        FrameFixture f;
        QVERIFY(startHeld(f, 2));
        makeReady(*f.frame);
        QCOMPARE(QApplication::focusWidget(), f.frame->view());

        pressKey(f.frame.get(), Qt::Key_Space);
        QVERIFY(f.frame->document().points().isEmpty());
        pressKey(f.frame.get(), Qt::Key_Return);
        QCOMPARE(f.frame->document().points(), PointList{"1.000 2.000"});
    }

    void menuBarKeyboardModeTakesTheKeys() {
        FrameFixture f;
        QVERIFY(startHeld(f, 2));
        makeReady(*f.frame);

        pressKey(f.frame.get(), Qt::Key_Alt);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMenuBar*>(QApplication::focusWidget()), 5000);
        pressKey(f.frame.get(), Qt::Key_Return);
        pressKey(f.frame.get(), Qt::Key_0);
        QVERIFY(f.frame->document().points().isEmpty());
        QVERIFY(!f.frame->acquisition().state().zeroAllRequest);

        // Leaving the menus gives the keys back to the window.
        if (QApplication::activePopupWidget())
            QApplication::activePopupWidget()->close();
        pressKey(f.frame.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!qobject_cast<QMenuBar*>(QApplication::focusWidget()), 5000);
        pressKey(f.frame.get(), Qt::Key_Return);
        QCOMPARE(f.frame->document().points().size(), 1);
    }

    // A value text that is no number takes no point; the status bar names
    // the axis and what the controller sent, unprintable bytes by their code.
    void noNumberTakesNoPoint() {
        FrameFixture f;
        QVERIFY(startHeld(f, 2));
        makeReady(*f.frame);
        AcquisitionTestAccess::state(f.frame->acquisition()).setValueText(AxisY, "2.2\x01q");

        pressKey(f.frame.get(), Qt::Key_Return);

        QVERIFY(f.frame->document().points().isEmpty());
        QVERIFY(!f.frame->document().modified());
        QCOMPARE(f.frame->statusBar()->currentMessage(),
                 QString("No point taken, not a number: Y \"2.2\\x01q\""));
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
