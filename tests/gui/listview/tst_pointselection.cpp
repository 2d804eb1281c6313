/*
 * Starts a main window for each test, fills its document with points and sends real mouse and key
 * events, then reads the outcome back from the list view. The behaviour checked rests on an anchor
 * and a moving end: a click or Ctrl+click sets the anchor, while Shift moves the other end and
 * replaces the range between them. Rows and points count from 0 here, though the copied row
 * numbers count from 1. Two tests compare pixels of a grabbed image, as highlight and notes show
 * only in the painting.
 */
#include "gui/listview/pointlistview.h"
#include "heldframe.h"
#include "windowcontrols.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

#include <vector>

using Points = std::vector<qsizetype>;
// Needed so that QTest data columns and QFETCH can carry the type.
Q_DECLARE_METATYPE(Points)

// Choosing points in the list with the mouse and the Shift keys, copying
// them, and the notes beside the points, on the real main window.
class TestPointSelection : public QObject {
    Q_OBJECT
  private slots:
    void mouseChooses_data();
    void mouseChooses();
    void shiftKeysExtendFromTheAnchor_data();
    void shiftKeysExtendFromTheAnchor();
    void pagesExtendByAPage();
    void plainKeysStillScroll();
    void selectionFollowsTheList();
    void copyPutsTheRowsOnTheClipboard();
    void chosenRowsAreHighlighted();
    void notesBesideThePoints();
};

namespace {

// Takes points 1 to `count` with X = n and Y = -n.
void takePoints(MainFrame* frame, int count) {
    // The values start at 1 but the rows at 0, so row 0 holds X = 1 and Y = -1. A second call
    // appends and starts at 1 again.
    for (int n = 1; n <= count; ++n)
        frame->document().addPoint({QByteArray::number(n), "-" + QByteArray::number(n)});
}

// The point is in view coordinates, so a click there reaches the row only while it is scrolled
// into sight.
QPoint rowCentre(PointListView* view, int row) {
    return view->cellRect(row, 1).center();
}

// Plays clicks and keys: "c3" clicks row 3, "s3" Shift+clicks it, "t3"
// Ctrl+clicks it, "e" clicks below the last row; U, D, H, E are Shift with
// Up, Down, Home, End.
void play(MainFrame* frame, const QString& steps) {
    PointListView* view = frame->view();
    for (const QString& step : steps.split(' ', Qt::SkipEmptyParts)) {
        // Only the clicks use the number. For a lone letter such as "U" the rest is empty and
        // toInt() gives 0.
        const int row = step.mid(1).toInt();
        const QChar kind = step[0];
        if (kind == 'c')
            QTest::mouseClick(view, Qt::LeftButton, {}, rowCentre(view, row));
        else if (kind == 's')
            QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, rowCentre(view, row));
        else if (kind == 't')
            QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, rowCentre(view, row));
        else if (kind == 'e')
            QTest::mouseClick(view, Qt::LeftButton, {},
                              rowCentre(view, int(frame->document().points().size())));
        else {
            // Any letter not handled before this ends up as Shift+End, a mistyped one too.
            const int key = kind == 'U'   ? Qt::Key_Up
                            : kind == 'D' ? Qt::Key_Down
                            : kind == 'H' ? Qt::Key_Home
                                          : Qt::Key_End;
            pressKey(frame, key, Qt::ShiftModifier);
        }
    }
}

// Both ends are included; a `from` above `to` gives no points.
Points range(qsizetype from, qsizetype to) {
    Points points;
    for (qsizetype p = from; p <= to; ++p)
        points.push_back(p);
    return points;
}

} // namespace

void TestPointSelection::mouseChooses_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<Points>("chosen");

    QTest::newRow("click") << "c3" << Points{3};
    QTest::newRow("another click replaces") << "c3 c5" << Points{5};
    QTest::newRow("Shift+click down") << "c2 s5" << range(2, 5);
    QTest::newRow("Shift+click up") << "c5 s2" << range(2, 5);
    // The anchor stays at 2 through both Shift+clicks, so 1 to 2 replaces 2 to 5 instead of adding
    // to it.
    QTest::newRow("Shift+click again: from the same anchor") << "c2 s5 s1" << range(1, 2);
    QTest::newRow("Ctrl+click adds") << "c1 t4" << Points{1, 4};
    QTest::newRow("Ctrl+click removes") << "c1 s3 t2" << Points{1, 3};
    // Ctrl+click moves the anchor to 4, and the new range drops point 1, which was chosen apart
    // from it.
    QTest::newRow("Shift+click after Ctrl+click") << "c1 t4 s6" << range(4, 6);
    // With no anchor yet, the clicked point is chosen alone.
    QTest::newRow("Shift+click first") << "s3" << Points{3};
    QTest::newRow("click below the last point clears") << "c1 s3 e" << Points{};
}

void TestPointSelection::mouseChooses() {
    QFETCH(QString, steps);
    QFETCH(Points, chosen);
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    MainFrame* frame = f.frame.get();
    takePoints(frame, 8);
    // The "e" step clicks row 8, one past the last point, which must still lie inside the view.
    QVERIFY(frame->view()->pageSpan() > 8);
    // Watched only from here, so that the signals counted come from the steps and not from filling
    // the list.
    QSignalSpy changed(frame->view(), &PointListView::selectionChanged);
    play(frame, steps);
    QCOMPARE(frame->view()->selectedPoints(), chosen);
    QVERIFY(!changed.isEmpty());
}

void TestPointSelection::shiftKeysExtendFromTheAnchor_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<Points>("chosen");

    // Eight points, 0 to 7: without an anchor the keys start at the last.
    QTest::newRow("Shift+Up from the last point") << "U U" << range(5, 7);
    QTest::newRow("Shift+Down back shrinks") << "U U D" << range(6, 7);
    QTest::newRow("Shift+Down stops at the last") << "D D" << Points{7};
    QTest::newRow("Shift+Home") << "H" << range(0, 7);
    QTest::newRow("Shift+End from a click") << "c2 E" << range(2, 7);
    QTest::newRow("Shift+Down from a click") << "c2 D D" << range(2, 4);
    // The moving end goes from 1 to 0 and stays there for the other two presses.
    QTest::newRow("Shift+Up past the first") << "c1 U U U" << range(0, 1);
    // The keys go on from the end that Shift+click set: 5 moves to 4 while the anchor stays at 2.
    QTest::newRow("Shift+Up from a Shift+click") << "c2 s5 U" << range(2, 4);
    // Clearing also drops the anchor at 2; had it stayed, the range would not start from point 7.
    QTest::newRow("after clearing: from the last again") << "c2 e U" << range(6, 7);
}

void TestPointSelection::shiftKeysExtendFromTheAnchor() {
    QFETCH(QString, steps);
    QFETCH(Points, chosen);
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    MainFrame* frame = f.frame.get();
    takePoints(frame, 8);
    play(frame, steps);
    QCOMPARE(frame->view()->selectedPoints(), chosen);
}

void TestPointSelection::pagesExtendByAPage() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    MainFrame* frame = f.frame.get();
    takePoints(frame, 200);
    PointListView* view = frame->view();
    // A page moves one row less than the page span. The check after it keeps a page distinct from
    // a single step, which would prove nothing about paging.
    const int page = view->pageSpan() - 1;
    QVERIFY(page > 1);

    pressKey(frame, Qt::Key_PageUp, Qt::ShiftModifier);
    QCOMPARE(view->selectedPoints(), range(199 - page, 199));
    pressKey(frame, Qt::Key_PageUp, Qt::ShiftModifier);
    QCOMPARE(view->selectedPoints(), range(199 - 2 * page, 199));
    QCOMPARE(view->topRow(), 199 - 2 * page); // the point moved to is shown
    // The moving end comes back towards the anchor at 199, so the range shrinks by a page.
    pressKey(frame, Qt::Key_PageDown, Qt::ShiftModifier);
    QCOMPARE(view->selectedPoints(), range(199 - page, 199));
}

// Down, Up and the pages without Shift scroll as before and leave the points chosen.
void TestPointSelection::plainKeysStillScroll() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    MainFrame* frame = f.frame.get();
    takePoints(frame, 100);
    PointListView* view = frame->view();
    // Shift+Home runs from the last point to the first, which both chooses all 100 points and
    // brings the view to row 0 as a known start.
    pressKey(frame, Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(view->topRow(), 0);
    QCOMPARE(view->selectedPoints(), range(0, 99));

    pressKey(frame, Qt::Key_Down);
    QCOMPARE(view->topRow(), 1);
    pressKey(frame, Qt::Key_PageDown);
    // From row 1 the page adds span - 1; the Up after it takes one row off again.
    QCOMPARE(view->topRow(), 1 + view->pageSpan() - 1);
    pressKey(frame, Qt::Key_Up);
    QCOMPARE(view->topRow(), view->pageSpan() - 1);
    QCOMPARE(view->selectedPoints(), range(0, 99));
    // Enter still takes a point, and Ctrl+Backspace deletes it.
    AcquisitionState& acq = AcquisitionTestAccess::state(frame->acquisition());
    // Enter takes what the readout holds, so the port is made valid and both axes get a value
    // first.
    acq.portStatus = PortStatus();
    acq.portHandle = PortHandleState::Valid;
    acq.setValueText(AxisX, "1");
    acq.setValueText(AxisY, "2");
    pressKey(frame, Qt::Key_Return);
    QCOMPARE(frame->document().points().size(), 101);
    pressKey(frame, Qt::Key_Backspace, Qt::ControlModifier);
    QCOMPARE(frame->document().points().size(), 100);
}

void TestPointSelection::selectionFollowsTheList() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    MainFrame* frame = f.frame.get();
    PointListView* view = frame->view();
    takePoints(frame, 6);
    play(frame, "c1 s4");
    // Created after the choice is made, so the counts below start at zero.
    QSignalSpy changed(view, &PointListView::selectionChanged);

    takePoints(frame, 1); // the list grows: the same points stay chosen
    QCOMPARE(view->selectedPoints(), range(1, 4));
    commandAction(*frame, "deleteLast")->trigger();
    // Seven points are now five: 6 and 5 are gone, and the chosen 1 to 4 are untouched.
    commandAction(*frame, "deleteLast")->trigger(); // 6 was not chosen
    QCOMPARE(view->selectedPoints(), range(1, 4));
    QCOMPARE(changed.count(), 0);
    commandAction(*frame, "deleteLast")->trigger(); // 4 was
    QCOMPARE(view->selectedPoints(), range(1, 3));
    QCOMPARE(changed.count(), 1);
    // The anchor stays; the point the keys move from is now the last.
    pressKey(frame, Qt::Key_Up, Qt::ShiftModifier);
    // Anchor 1, moving end from 3 to 2. This is the second change signalled.
    QCOMPARE(view->selectedPoints(), range(1, 2));

    commandAction(*frame, "fileNew")->trigger(); // the list is replaced
    QVERIFY(frame->document().points().isEmpty());
    QCOMPARE(view->selectedPoints(), Points{});
    // One signal for the deleted point, one for Shift+Up and one for the replaced list.
    QCOMPARE(changed.count(), 3);
    takePoints(frame, 3);
    QCOMPARE(view->selectedPoints(), Points{});
    pressKey(frame, Qt::Key_Up, Qt::ShiftModifier); // no anchor is left over
    // The keys start at the new last point, 2, and move to 1.
    QCOMPARE(view->selectedPoints(), range(1, 2));
    // Nothing to choose in an empty list.
    commandAction(*frame, "fileNew")->trigger();
    pressKey(frame, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(view->selectedPoints(), Points{});
}

void TestPointSelection::copyPutsTheRowsOnTheClipboard() {
    FrameFixture f;
    QVERIFY(startHeld(f, 3));
    MainFrame* frame = f.frame.get();
    frame->document().addPoint({"12.5", "-0,25", "7"});
    frame->document().addPoint({"1", "2", "3"});
    frame->document().addPoint({"4", "5", "6"});
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A known text, so that a copy with nothing chosen would show by replacing it.
    clipboard->setText("before");

    pressKey(frame, Qt::Key_C, Qt::ControlModifier); // nothing chosen: nothing copied
    QCOMPARE(clipboard->text(), QString("before"));

    play(frame, "c0 t2");
    pressKey(frame, Qt::Key_C, Qt::ControlModifier);
    // Each row is its number from 1 and the axis texts, split by tabs and ended by a newline. Rows
    // 0 and 2 give numbers 1 and 3, and "-0,25" keeps its comma as entered.
    QCOMPARE(clipboard->text(), QString("1\t12.5\t-0,25\t7\n3\t4\t5\t6\n"));
}

void TestPointSelection::chosenRowsAreHighlighted() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    MainFrame* frame = f.frame.get();
    PointListView* view = frame->view();
    takePoints(frame, 3);
    play(frame, "c1");
    const QImage image = view->grab().toImage();
    const QPalette& palette = view->palette();
    // Samples one pixel inside the list's left edge at half the row's height. View coordinates
    // serve as image pixels, which match at a device pixel ratio of 1.
    const auto leftOf = [&](int row) {
        return image.pixelColor(view->layout().left + 1, view->cellRect(row, 0).center().y());
    };
    QCOMPARE(leftOf(0), palette.color(QPalette::Base));
    QCOMPARE(leftOf(1), palette.color(QPalette::Highlight));
    QCOMPARE(leftOf(2), palette.color(QPalette::Base));
}

void TestPointSelection::notesBesideThePoints() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    MainFrame* frame = f.frame.get();
    PointListView* view = frame->view();
    takePoints(frame, 3);
    const QColor background = view->palette().color(QPalette::Base);
    // Grabs the view anew on each call, so it sees the latest painting. Any pixel unlike the plain
    // background counts as ink, so a highlighted row would count too; nothing is chosen in this
    // test. The cell's first and last pixel rows are left out.
    const auto inked = [&](int row) {
        const QImage image = view->grab().toImage();
        const QRect cell = view->noteRect(row);
        for (int y = cell.top() + 1; y < cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (image.pixelColor(x, y) != background)
                    return true;
        return false;
    };
    // Kept from before any notes, to show below that they take their room from the axis columns.
    const int columnWidth = view->layout().columnWidth;
    QCOMPARE(view->layout().noteWidth, 0);

    QString second = "L1";
    // The function refers to `second` itself, so a later change to the string changes the note it
    // returns.
    view->setPointNotes([&second](qsizetype p) { return p == 1 ? second : QString(); });
    QVERIFY(view->layout().noteWidth > 0);
    QVERIFY(view->layout().columnWidth < columnWidth);
    // Column 2 is the second and last axis of this window; the note must not overlap it.
    QVERIFY(view->noteRect(1).left() >= view->cellRect(1, 2).right());
    QVERIFY(!inked(0));
    QVERIFY(inked(1));
    QVERIFY(!inked(2));

    second.clear();
    // Clearing the string gives the view no sign of its own, so it is told that the notes differ.
    view->notesChanged();
    QVERIFY(!inked(1));
}

QTEST_MAIN(TestPointSelection)
#include "tst_pointselection.moc"
