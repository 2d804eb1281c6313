#include "core/common/userstore.h"
#include "framefixture.h"
#include "gui/listview/pointlistview.h"
#include "gui/plot/plotview.h"
#include "testfiles.h"
#include "windowcontrols.h"

#include <QAction>
#include <QDockWidget>
#include <QTest>

// The plot of the points in the main window: the Display menu's item, the
// width it adds, what it remembers, and a click that finds the point in the list.

namespace {

// Opens 300 points on a grid of 20 columns and shows the plot.
bool openGridWithPlot(FrameFixture& f) {
    QByteArray lines;
    for (int n = 0; n < 300; ++n)
        lines += QByteArray::number(n % 20) + " \t" + QByteArray::number(n / 20) + "\r\n";
    if (!writeFile(f.path("grid.txt"), lines))
        return false;
    f.prompts.openAnswers = {f.path("grid.txt")};
    commandAction(*f.frame, "fileOpen")->trigger();
    commandAction(*f.frame, "viewPlot")->trigger();
    return true;
}

} // namespace

class TestPlotDock : public QObject {
    Q_OBJECT

    static QDockWidget* dock(MainFrame& frame) {
        return qobject_cast<QDockWidget*>(frame.plot()->parentWidget());
    }
    static bool checked(MainFrame& frame) {
        updateMenus(frame);
        return commandAction(frame, "viewPlot")->isChecked();
    }

  private slots:
    // Hidden at the first start; the item shows it, with a check mark, and
    // the next start shows it again.
    void shownAsTheMenuSaysAndRemembered() {
        FrameFixture f;
        QVERIFY(f.start());
        MainFrame& frame = *f.frame;
        QVERIFY(dock(frame)->isHidden());
        QVERIFY(!checked(frame));
        QCOMPARE(commandAction(frame, "viewPlot")->text(), QString("&Plot"));

        commandAction(frame, "viewPlot")->trigger();
        QVERIFY(dock(frame)->isVisible());
        QVERIFY(checked(frame));
        QVERIFY(loadPlotShown());

        f.close();
        QVERIFY(f.start());
        QVERIFY(dock(*f.frame)->isVisible());
        QVERIFY(checked(*f.frame));
        commandAction(*f.frame, "viewPlot")->trigger();
        QVERIFY(dock(*f.frame)->isHidden());
        QVERIFY(!loadPlotShown());
    }

    // Showing the plot widens the window; the list and the readout bar keep their width.
    void showingWidensTheWindow() {
        FrameFixture f;
        QVERIFY(f.start());
        MainFrame& frame = *f.frame;
        const int windowWidth = frame.width();
        const int listWidth = frame.view()->width();
        commandAction(frame, "viewPlot")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(frame.plot()->width() > 0 && frame.width() > windowWidth, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(frame.view()->width(), listWidth, 5000);

        commandAction(frame, "viewPlot")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(frame.width(), windowWidth, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(frame.view()->width(), listWidth, 5000);
    }

    // A click on a marker scrolls the list so that this point is in view.
    void clickOnMarkerScrollsTheList() {
        FrameFixture f;
        QVERIFY(f.start(settingsFileBytes(2)));
        MainFrame& frame = *f.frame;
        QVERIFY(openGridWithPlot(f));
        QTRY_VERIFY_WITH_TIMEOUT(frame.plot()->pointPosition(250).has_value(), 5000);
        QCOMPARE(frame.view()->topRow(), 0);

        QTest::mouseClick(frame.plot(), Qt::LeftButton, {},
                          frame.plot()->pointPosition(250)->toPoint());

        const int top = frame.view()->topRow();
        QVERIFY2(top <= 250 && 250 <= top + frame.view()->pageSpan(),
                 qPrintable(QString("rows %1 to %2").arg(top).arg(top + frame.view()->pageSpan())));
    }

    // With the focus the plot shows a frame and the arrow keys pan it; with
    // the list's focus they scroll the list and leave the plot alone.
    void arrowKeysPanThePlotWithTheFocus() {
        FrameFixture f;
        QVERIFY(f.start(settingsFileBytes(2)));
        MainFrame& frame = *f.frame;
        QVERIFY(openGridWithPlot(f));
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        PlotView& plot = *frame.plot();
        QTRY_VERIFY_WITH_TIMEOUT(plot.width() > 0 && plot.isVisible(), 5000);

        const QImage unfocused = plot.grab().toImage();
        plot.setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(plot.hasFocus(), 5000);
        QVERIFY2(plot.grab().toImage() != unfocused, "no focus frame drawn");

        const int top = frame.view()->topRow();
        const double step = plot.viewport().area().width() / 10;
        const QPointF start = plot.viewport().centre();
        QTest::keyClick(&plot, Qt::Key_Right);
        QCOMPARE(plot.viewport().centre().x(), start.x() + step / plot.viewport().scaleX());
        QTest::keyClick(&plot, Qt::Key_Down);
        QVERIFY(plot.viewport().centre().y() < start.y());
        QTest::keyClick(&plot, Qt::Key_Left);
        QTest::keyClick(&plot, Qt::Key_Up);
        QVERIFY(qAbs(plot.viewport().centre().x() - start.x()) < 1e-9);
        QVERIFY(qAbs(plot.viewport().centre().y() - start.y()) < 1e-9);
        QCOMPARE(frame.view()->topRow(), top);

        frame.view()->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(frame.view()->hasFocus(), 5000);
        const QPointF kept = plot.viewport().centre();
        QTest::keyClick(frame.view(), Qt::Key_Down);
        QCOMPARE(frame.view()->topRow(), top + 1);
        QCOMPARE(plot.viewport().centre(), kept);
    }

    // The plot follows the takes and deletes of the list.
    void followsTheList() {
        FrameFixture f;
        QVERIFY(f.start(settingsFileBytes(2)));
        MainFrame& frame = *f.frame;
        commandAction(frame, "viewPlot")->trigger();
        // A point that is no number comes only from a file.
        QVERIFY(writeFile(f.path("run.txt"), "1 \t2\r\n3 \t1.2.3\r\n"));
        f.prompts.openAnswers = {f.path("run.txt")};
        frame.document().open();
        frame.document().addPoint({"5", "6", "", ""});
        QVERIFY(frame.plot()->pointPosition(0).has_value());
        QVERIFY(!frame.plot()->pointPosition(1).has_value());
        QVERIFY(frame.plot()->pointPosition(2).has_value());
        QCOMPARE(frame.plot()->leftOutCount(), 1);
        commandAction(frame, "deleteLast")->trigger();
        QCOMPARE(frame.plot()->leftOutCount(), 1);
        commandAction(frame, "deleteLast")->trigger();
        QCOMPARE(frame.plot()->leftOutCount(), 0);
    }
};

QTEST_MAIN(TestPlotDock)
#include "tst_plotdock.moc"
