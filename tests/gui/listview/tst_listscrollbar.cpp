#include "gui/listview/listscrollbar.h"

#include <QTest>

#include <functional>

// The list's scroll bar repaints when its thumb moves on the screen, and
// only then.
class TestListScrollBar : public QObject {
    Q_OBJECT

    // Counts the paints of the widget it watches.
    class PaintCounter : public QObject {
      public:
        int paints = 0;

      protected:
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    };

  private slots:
    void repaintsWhenTheThumbMoves() {
        QWidget window;
        auto* bar = new ListScrollBar(&window);
        bar->setGeometry(0, 0, 16, 400);
        bar->setRange(0, 1'000'000);
        bar->setPageStep(27);
        bar->setValue(500'000);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents(); // the paints of showing
        PaintCounter counter;
        bar->installEventFilter(&counter);
        const auto paintsAfter = [&](const std::function<void()>& change) {
            counter.paints = 0;
            change();
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            return counter.paints;
        };

        // A page and a new point in a long list: less than a pixel.
        QCOMPARE(paintsAfter([&] { bar->setValue(500'026); }), 0);
        QCOMPARE(paintsAfter([&] { bar->setRange(0, 1'000'001); }), 0);
        // The thumb moves.
        QVERIFY(paintsAfter([&] { bar->setValue(900'000); }) > 0);
        // The end of the range, where the arrow may change, though the thumb stays.
        bar->setValue(bar->maximum() - 1);
        QCoreApplication::processEvents();
        QVERIFY(paintsAfter([&] { bar->setValue(bar->maximum()); }) > 0);
        // A short list: every step moves the thumb.
        bar->setRange(0, 10);
        bar->setValue(0);
        QCoreApplication::processEvents();
        QVERIFY(paintsAfter([&] { bar->setValue(1); }) > 0);
    }
};

QTEST_MAIN(TestListScrollBar)
#include "tst_listscrollbar.moc"
