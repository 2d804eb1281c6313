/*
 * Drives a complete main window by keys, clicks, commands and direct calls, then compares the
 * document's points, the counter and what the list shows. Each test builds its own FrameFixture,
 * so no points or settings carry over between rows. Where points are taken by command or key, the
 * value texts and the port state are first written into the acquisition state, and the take then
 * turns them into a document point that the view scrolls to. How many rows fit depends on font and
 * window, so tests with fixed row numbers call setPageSpan() before they take points, and
 * newestPointInLowestRow() reads the span as it goes.
 */
#include "acquisitiontestaccess.h"
#include "buttonicon.h"
#include "gui/listview/pointlistview.h"
#include "gui/readout/readoutbar.h"
#include "heldframe.h"
#include "testfiles.h"
#include "windowcontrols.h"

#include <QAbstractSlider>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

// Taking and deleting points and the numbered rows, on the real main window.
class TestPointList : public QObject {
    Q_OBJECT
  private slots:
    void take_data();
    void take();
    void noPointBeforeThePortIsOpened();
    void deleteLast_data();
    void deleteLast();
    void deleteIconReturnsWithoutHoldingInput();
    void newestPointInLowestRow();
    void downAndUpStopAtTheEnds_data();
    void downAndUpStopAtTheEnds();
    void pageKeys();
    void scrollBarRequests_data();
    void scrollBarRequests();
    void scrollRange_data();
    void scrollRange();
    void rowTexts_data();
    void rowTexts();
    void bytesDrawnAs1252();
    void rowsAreDrawnRightAlignedOverGreyLines();
    void pointNumbersFitTheirCell_data();
    void pointNumbersFitTheirCell();
};

namespace {

QString counterText(MainFrame* frame) {
    return barControl<QLabel>(*frame, "counter")->text();
}

// Takes `count` points through the take command; point n has the value n.
void takePoints(MainFrame* frame, int count) {
    // A port status other than 0 makes the take command add nothing, and status 0 alone is not
    // enough before the port is opened. Both status and handle are therefore set before the first
    // take.
    AcquisitionTestAccess::state(frame->acquisition()).portStatus = PortStatus();
    AcquisitionTestAccess::state(frame->acquisition()).portHandle = PortHandleState::Valid;
    for (int n = 1; n <= count; ++n) {
        // The value comes from the list's present size and not from n, so a call on a list that
        // already holds 2 points goes on with the value 3.
        AcquisitionTestAccess::state(frame->acquisition())
            .setValueText(AxisX, QByteArray::number(frame->document().points().size() + 1));
        commandAction(*frame, "take")->trigger();
    }
}

// Sizes the rows and the window so that the list shows `span` + 1 rows. The
// window cannot get lower than the readout bar, so the rows get taller instead.
bool setPageSpan(MainFrame* frame, int span) {
    PointListView* view = frame->view();
    // The view's height if the frame were shrunk to its minimum: everything the frame can lose is
    // taken from the view. It must be worked out before the resize below changes both heights.
    const int lowestView = view->height() - (frame->height() - frame->minimumSizeHint().height());
    for (int px = 8; px <= 80; ++px) {
        QFont font = view->font();
        font.setPixelSize(px);
        const QFontMetrics fm(font);
        const int r = fm.height() + fm.leading();
        // Half a row above the first, the rows, and half a row to spare.
        const int wanted = r / 2 + (span + 1) * r + r / 2;
        // The smallest font whose rows fill at least the lowest possible view wins. With rows of
        // 14 and a span of 20, wanted is 7 + 294 + 7 = 308; if the view cannot get below 350,
        // larger fonts are tried.
        if (wanted < lowestView)
            continue;
        view->setFont(font);
        frame->resize(frame->width(), frame->height() + wanted - view->height());
        // The new height reaches the view through the layout, which may take some turns of the
        // event loop. Laying out the rows earlier would use the old height.
        if (!QTest::qWaitFor([&] { return view->height() == wanted; }, 5000))
            return false;
        frame->view()->relayoutRows();
        // The row height above is computed here and not asked from the view, so the span the view
        // arrives at is checked. Callers wrap the call in QVERIFY, since their expected rows hold
        // for this span only.
        return frame->view()->pageSpan() == span;
    }
    return false;
}

} // namespace

void TestPointList::take_data() {
    QTest::addColumn<int>("portStatus");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("taken");

    QTest::newRow("ready, Enter") << 0 << "Enter" << true;
    QTest::newRow("ready, Enter on the take button") << 0 << "Enter on takeButton" << true;
    QTest::newRow("ready, Enter on Zero all") << 0 << "Enter on zeroAllButton" << true;
    QTest::newRow("ready, keypad Enter") << 0 << "keypad Enter" << true;
    QTest::newRow("ready, take button") << 0 << "click takeButton" << true;
    // The statuses add up from 1 for silent, 2 for unavailable and 4 for access denied, so 3 and 5
    // are combinations. Any of them must block the take, whichever input asks for it.
    QTest::newRow("silent") << 1 << "Enter" << false;
    QTest::newRow("unavailable") << 2 << "Enter" << false;
    QTest::newRow("unavailable and silent") << 3 << "click takeButton" << false;
    QTest::newRow("access denied") << 4 << "Enter" << false;
    QTest::newRow("access denied and silent") << 5 << "Enter" << false;
}

// During the start-up hold the status is still 0 but nothing has been received.
void TestPointList::noPointBeforeThePortIsOpened() {
    FrameFixture f;
    QVERIFY(f.create());
    QVERIFY(f.frame->acquisition().state().holdRequested);
    // The status equals that of a usable port, so it cannot be what stops the take below.
    QCOMPARE(f.frame->acquisition().state().portStatus.load(), PortStatus());
    commandAction(*f.frame, "take")->trigger();
    QVERIFY(f.frame->document().points().isEmpty());
    QVERIFY(!f.frame->document().modified());
}

void TestPointList::take() {
    QFETCH(int, portStatus);
    QFETCH(QString, input);
    QFETCH(bool, taken);
    FrameFixture f;
    QVERIFY(startHeld(f, 3));
    MainFrame* frame = f.frame.get();
    AcquisitionState& acq = AcquisitionTestAccess::state(frame->acquisition());
    // Three axes are in use, so the point is "12.5 -0,25 0": NaN is stored as 0 and the fourth
    // value, 7, is left out.
    const QByteArray values[] = {"12.5", "-0,25", "NaN", "7"};
    for (int axis = AxisX; axis <= AxisW; ++axis)
        acq.setValueText(axis, values[axis]);
    acq.portStatus = PortStatus::fromInt(portStatus);
    acq.portHandle = PortHandleState::Valid;

    if (input.startsWith("click")) {
        // The control's name is the rest of the row's input: "click takeButton" gives "takeButton"
        // from word 1 on, and "Enter on takeButton" gives it from word 2 on.
        QTest::mouseClick(barControl(*frame, input.section(' ', 1)), Qt::LeftButton);
    } else {
        if (input.startsWith("Enter on")) {
            QWidget* button = barControl(*frame, input.section(' ', 2));
            button->setFocus(Qt::TabFocusReason);
            // Focus may arrive only later. Pressing Return before the button has it would pass
            // without showing that Enter takes a point even on a focused button such as Zero all.
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), button, 5000);
        }
        // Qt has two key codes here: Key_Enter is the one on the keypad, Key_Return the one on the
        // main keyboard.
        if (input == "keypad Enter")
            pressKey(frame, Qt::Key_Enter, Qt::KeypadModifier);
        else
            pressKey(frame, Qt::Key_Return);
    }

    // A refused take must leave no trace: no point, no modified mark, a counter still at 0 and no
    // star in the title.
    QCOMPARE(frame->document().points(), taken ? PointList{"12.5 -0,25 0"} : PointList{});
    QCOMPARE(frame->document().modified(), taken);
    QCOMPARE(counterText(frame), taken ? QString("1") : QString("0"));
    QCOMPARE(frame->windowTitle().endsWith(" *"), taken);
}

void TestPointList::deleteLast_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("pointsBefore");
    QTest::addColumn<bool>("modifiedBefore");
    QTest::addColumn<bool>("modifiedAfter");

    QTest::newRow("Ctrl+Backspace") << "Ctrl+Backspace" << 3 << true << true;
    QTest::newRow("keypad 4") << "keypad 4" << 3 << true << true;
    QTest::newRow("delete button") << "button" << 3 << true << true;
    QTest::newRow("the only point") << "Ctrl+Backspace" << 1 << true << true;
    // Deleting from an empty list changes nothing, so the modified flag keeps the value it had.
    // Both values are tried, as a delete that always set or always cleared the flag would pass one
    // of the rows.
    QTest::newRow("empty, unmodified") << "Ctrl+Backspace" << 0 << false << false;
    QTest::newRow("empty, modified") << "keypad 4" << 0 << true << true;
}

void TestPointList::deleteLast() {
    QFETCH(QString, input);
    QFETCH(int, pointsBefore);
    QFETCH(bool, modifiedBefore);
    QFETCH(bool, modifiedAfter);
    FrameFixture f;
    QVERIFY(startHeld(f, 1));
    MainFrame* frame = f.frame.get();
    // Deleting the only point leaves the document modified, which is how an empty list with
    // unsaved changes comes about. takePoints() with 0 then adds nothing.
    if (pointsBefore == 0 && modifiedBefore) {
        takePoints(frame, 1); // an empty list with unsaved changes
        frame->document().deleteLastPoint();
    }
    takePoints(frame, pointsBefore);
    QCOMPARE(frame->document().modified(), modifiedBefore);

    if (input == "button")
        QTest::mouseClick(frame->readoutBar()->deleteButton(), Qt::LeftButton);
    else if (input == "keypad 4")
        pressKey(frame, Qt::Key_4, Qt::KeypadModifier);
    else
        pressKey(frame, Qt::Key_Backspace, Qt::ControlModifier);

    // Clamped at 0 for the empty list: 3 points leave 2, 1 leaves 0, and 0 stays 0.
    const int after = std::max(pointsBefore - 1, 0);
    PointList left;
    for (int n = 1; n <= after; ++n)
        left.append(QByteArray::number(n));
    QCOMPARE(frame->document().points(), left);
    QCOMPARE(frame->document().modified(), modifiedAfter);
    QCOMPARE(counterText(frame), QString::number(after));
    QCOMPARE(frame->view()->topRow(), 0);
}

void TestPointList::deleteIconReturnsWithoutHoldingInput() {
    FrameFixture f;
    QVERIFY(startHeld(f, 1));
    MainFrame* frame = f.frame.get();
    takePoints(frame, 2);
    const QWidget* deleteButton = frame->readoutBar()->deleteButton();

    pressKey(frame, Qt::Key_Backspace, Qt::ControlModifier);
    // The command has returned while the closed mouth still shows: nothing
    // waited for it, and the next key is taken at once.
    QVERIFY(showsIcon(deleteButton, ":/icons/delete-closed.svg"));
    pressKey(frame, Qt::Key_Return);
    // takePoints() left the value text at "2", so taking again after the delete restores the same
    // two points.
    QCOMPARE(frame->document().points(), PointList({"1", "2"}));
    QTRY_VERIFY_WITH_TIMEOUT(showsIcon(deleteButton, ":/icons/delete.svg"), 5000);
}

void TestPointList::newestPointInLowestRow() {
    FrameFixture f;
    QVERIFY(startHeld(f, 1));
    MainFrame* frame = f.frame.get();
    PointListView* view = frame->view();
    AcquisitionState& acq = AcquisitionTestAccess::state(frame->acquisition());
    acq.portStatus = PortStatus();
    acq.portHandle = PortHandleState::Valid;
    int span = 0;

    // The span is 0 until the first pass has read it, so the bound starts at 4 and then grows with
    // the span. The loop ends with span + 4 points, enough to scroll the list by three rows.
    for (int count = 1; count <= span + 4; ++count) {
        acq.setValueText(AxisX, QByteArray::number(count));
        pressKey(frame, Qt::Key_Return);
        span = frame->view()
                   ->pageSpan(); // known once the list has been drawn with the window laid out
        QVERIFY(span > 0);
        // Rows run from 0 to span. With a span of 20, point 21 lands in row 20 with the top row
        // still 0; point 22 stays in row 20 and moves the top row to 1.
        const int lowest = std::min(count - 1, span);
        QCOMPARE(frame->view()->topRow(), std::max(count - 1 - span, 0));
        QCOMPARE(view->rowTexts(lowest),
                 QStringList({QString::number(count) + ": ", QString::number(count)}));
        QCOMPARE(counterText(frame), QString::number(count));
    }

    // After a delete the last point is in the second-lowest row.
    pressKey(frame, Qt::Key_Backspace, Qt::ControlModifier);
    // The delete does not scroll back. With a span of 20 there were 24 points and a top row of 3;
    // point 23 has index 22 and so sits in row 22 - 3 = 19, with row 20 empty below it.
    const int count = span + 3;
    QCOMPARE(view->rowTexts(span - 1).value(0), QString::number(count) + ": ");
    QCOMPARE(view->rowTexts(span), QStringList());
}

void TestPointList::downAndUpStopAtTheEnds_data() {
    QTest::addColumn<int>("points");
    QTest::newRow("empty list") << 0;
    QTest::newRow("one point") << 1;
    QTest::newRow("longer than a page") << 60;
}

void TestPointList::downAndUpStopAtTheEnds() {
    QFETCH(int, points);
    FrameFixture f;
    QVERIFY(startHeld(f, 1));
    MainFrame* frame = f.frame.get();
    takePoints(frame, points);

    // Three presses more than there are points, to run into the end. The top row may go one past
    // the last point, so row 0 is then empty; with no points it stays at 0.
    for (int i = 0; i < points + 3; ++i)
        pressKey(frame, Qt::Key_Down);
    QCOMPARE(frame->view()->topRow(), points);
    QCOMPARE(frame->view()->rowTexts(0), QStringList());

    for (int i = 0; i < points + 3; ++i)
        pressKey(frame, Qt::Key_Up);
    QCOMPARE(frame->view()->topRow(), 0);
    // An empty list gives no cells at all, and value(0) then yields an empty string where an index
    // would fail.
    QCOMPARE(frame->view()->rowTexts(0).value(0), points ? QString("1: ") : QString());
}

void TestPointList::pageKeys() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    MainFrame* frame = f.frame.get();
    QVERIFY(setPageSpan(frame, 20));
    takePoints(frame, 50);
    // Taking 50 points has scrolled the list to the newest one, so it is brought back to the top
    // first.
    frame->view()->scrollBar()->setSliderPosition(0);
    QCOMPARE(frame->view()->topRow(), 0);

    const struct {
        int key;
        int topRow;
    } steps[] = {{Qt::Key_PageDown, 19}, {Qt::Key_PageUp, 0},    {Qt::Key_PageDown, 19},
                 {Qt::Key_PageDown, 38}, {Qt::Key_PageDown, 50}, {Qt::Key_PageUp, 31}};
    for (const auto& s : steps) {
        pressKey(frame, s.key);
        QCOMPARE(frame->view()->topRow(), s.topRow);
        // The bar ends at 49, the last point, while the keys can take the list to 50. The bar's
        // value then stays one behind the top row.
        QCOMPARE(frame->view()->scrollBar()->value(), std::min(s.topRow, 49));
    }
}

void TestPointList::scrollBarRequests_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("topRow");

    QTest::newRow("line down") << 10 << int(QAbstractSlider::SliderSingleStepAdd) << 11;
    QTest::newRow("line up") << 10 << int(QAbstractSlider::SliderSingleStepSub) << 9;
    QTest::newRow("line up at the top") << 0 << int(QAbstractSlider::SliderSingleStepSub) << 0;
    QTest::newRow("page down") << 0 << int(QAbstractSlider::SliderPageStepAdd) << 19;
    QTest::newRow("page up") << 19 << int(QAbstractSlider::SliderPageStepSub) << 0;
    // 5 - 19 would be -14, so the step is cut off at 0.
    QTest::newRow("page up near the top") << 5 << int(QAbstractSlider::SliderPageStepSub) << 0;
    // By itself a QAbstractSlider jumps to its minimum or maximum on these two actions. Here both
    // the list and the bar have to stay at 10.
    QTest::newRow("to top is ignored") << 10 << int(QAbstractSlider::SliderToMinimum) << 10;
    QTest::newRow("to bottom is ignored") << 10 << int(QAbstractSlider::SliderToMaximum) << 10;
    QTest::newRow("thumb moved") << 10 << -37 << 37; // negative: drag the thumb there
}

void TestPointList::scrollBarRequests() {
    QFETCH(int, from);
    QFETCH(int, action);
    QFETCH(int, topRow);
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    MainFrame* frame = f.frame.get();
    QVERIFY(setPageSpan(frame, 20));
    takePoints(frame, 50);
    QScrollBar* bar = frame->view()->scrollBar();
    bar->setSliderPosition(from);
    QCOMPARE(frame->view()->topRow(), from);

    // Slider actions are never negative numbers, so the sign is free to mark a thumb position: -37
    // moves the thumb to 37.
    if (action < 0)
        bar->setSliderPosition(-action);
    else
        bar->triggerAction(QAbstractSlider::SliderAction(action));
    QCOMPARE(frame->view()->topRow(), topRow);
    QCOMPARE(bar->value(), topRow);
    QCOMPARE(frame->view()->rowTexts(0).value(0), QString::number(topRow + 1) + ": ");
}

void TestPointList::scrollRange_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("thenNew");
    QTest::addColumn<int>("maximum");

    // The maximum is the number of points less one, but not below 1, so one point and two points
    // both give 1.
    QTest::newRow("one point") << 1 << false << 1;
    QTest::newRow("two points") << 2 << false << 1;
    QTest::newRow("fifty points") << 50 << false << 49;
    QTest::newRow("emptied: range kept") << 50 << true << 49;
}

void TestPointList::scrollRange() {
    QFETCH(int, points);
    QFETCH(bool, thenNew);
    QFETCH(int, maximum);
    FrameFixture f;
    QVERIFY(startHeld(f, 1));
    MainFrame* frame = f.frame.get();
    takePoints(frame, points);
    if (thenNew) {
        // Clearing the list resets the counter and the rows at once, yet the bar keeps the range
        // of the 50 points.
        frame->document().newList();
        QCOMPARE(counterText(frame), QString("0"));
        QCOMPARE(frame->view()->rowTexts(0), QStringList());
    }
    QCOMPARE(frame->view()->scrollBar()->minimum(), 0);
    QCOMPARE(frame->view()->scrollBar()->maximum(), maximum);
}

void TestPointList::rowTexts_data() {
    QTest::addColumn<int>("axesTaken");
    QTest::addColumn<QByteArrayList>("values");
    QTest::addColumn<int>("axesShown");
    QTest::addColumn<QStringList>("cells");

    const QByteArrayList four{"1.5", "-2", "3,25", "4"};
    QTest::newRow("four axes") << 4 << four << 4 << QStringList{"1: ", "1.5", "-2", "3,25", "4"};
    QTest::newRow("more words than axes") << 4 << four << 2 << QStringList{"1: ", "1.5", "-2"};
    // The point is stored with two words and shown with four axes: cells without a word read 0.
    QTest::newRow("missing words show 0")
        << 2 << four << 4 << QStringList{"1: ", "1.5", "-2", "0", "0"};
    QTest::newRow("unusable values")
        << 2 << QByteArrayList{"N", "", "", ""} << 2 << QStringList{"1: ", "0", "0"};
    // The run of 300 blanks belongs to the third value and is kept in the stored line. Splitting
    // must skip it whole and still find the 4 behind it.
    QTest::newRow("a word after 255 bytes")
        << 4 << QByteArrayList{"1", "2", "3" + QByteArray(300, ' '), "4"} << 4
        << QStringList{"1: ", "1", "2", "3", "4"};
    // The overlong word is not cut to fit: its cell shows 0, and so does the next one, although a
    // usable 3 follows.
    QTest::newRow("a 40-character word ends the words")
        << 3 << QByteArrayList{"1", QByteArray(40, '9'), "3", ""} << 3
        << QStringList{"1: ", "1", "0", "0"};
    QTest::newRow("a value of a million bytes")
        << 2 << QByteArrayList{QByteArray(1 << 20, '7'), "2", "", ""} << 2
        << QStringList{"1: ", "0", "0"};
}

// A point file's bytes beyond ASCII are kept, and drawn as Windows-1252.
void TestPointList::bytesDrawnAs1252() {
    FrameFixture f;
    QVERIFY(f.start(settingsFileBytes(2)));
    // Blank and tab separate the words and the line ends in CR LF; none of these may show up in a
    // cell.
    QVERIFY(writeFile(f.path("bytes.txt"), "12\xb5\x80 \t\xb0\r\n"));
    f.prompts.openAnswers = {f.path("bytes.txt")};
    f.frame->document().open();
    QCOMPARE(f.frame->view()->rowTexts(0), (QStringList{"1: ", "12µ€", "°"}));
}

void TestPointList::rowTexts() {
    QFETCH(int, axesTaken);
    QFETCH(QByteArrayList, values);
    QFETCH(int, axesShown);
    QFETCH(QStringList, cells);
    FrameFixture f;
    QVERIFY(f.start(settingsFileBytes(axesTaken)));
    MainFrame* frame = f.frame.get();
    frame->document().addPoint({values[0], values[1], values[2], values[3]});
    // Changed after the point is stored, so the line keeps its axesTaken words while the view
    // splits it for axesShown. The setting is written directly, hence the explicit relayoutRows().
    frame->settings().axisCount = axesShown;
    frame->view()->relayoutRows();

    QCOMPARE(frame->view()->rowTexts(0), cells);
    // Grabbing paints the view, so the very long lines go through drawing as well as through
    // splitting.
    QVERIFY(!frame->view()->grab().isNull());
}

void TestPointList::rowsAreDrawnRightAlignedOverGreyLines() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    MainFrame* frame = f.frame.get();
    takePoints(frame, 2);
    PointListView* view = frame->view();
    const QImage image = view->grab().toImage();
    const PointListLayout& l = view->layout();
    const QColor grey(128, 128, 128);
    const QColor background = view->palette().color(QPalette::Base);

    // Each point has a grey line at the bottom of its row, at top + rowHeight for the first. Two
    // points give two lines, and where a third would be there is plain background.
    QCOMPARE(image.pixelColor(l.left + 1, l.top + l.rowHeight), grey);
    QCOMPARE(image.pixelColor(l.right - 1, l.top + 2 * l.rowHeight), grey);
    QCOMPARE(image.pixelColor(l.left + 1, l.top + 3 * l.rowHeight), background);

    // The value "1" sits at the right edge of its cell.
    const QRect cell = view->cellRect(0, 1);
    // The bounds start crossed over, so a cell without any ink leaves inkRight at the left edge
    // and fails the first check below. The scan leaves out the cell's top and bottom pixel rows to
    // keep the grey lines from counting as ink.
    int inkLeft = cell.right(), inkRight = cell.left();
    for (int x = cell.left(); x <= cell.right(); ++x)
        for (int y = cell.top() + 1; y < cell.bottom(); ++y)
            if (image.pixelColor(x, y) != background) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    const int charWidth = QFontMetrics(view->font()).averageCharWidth();
    QVERIFY2(inkRight > cell.right() - 2 * charWidth, "the value ends at the cell's right edge");
    // With an average character 7 pixels wide, the ink has to end within the last 14 pixels and
    // begin within the last 21.
    QVERIFY2(inkLeft > cell.right() - 3 * charWidth, "and takes no more room than its text");
}

void TestPointList::pointNumbersFitTheirCell_data() {
    QTest::addColumn<int>("points");
    QTest::newRow("9") << 9;
    QTest::newRow("999") << 999;
    QTest::newRow("1000") << 1000;
    QTest::newRow("100000") << 100000;
}

void TestPointList::pointNumbersFitTheirCell() {
    QFETCH(int, points);
    FrameFixture f;
    QVERIFY(f.start(settingsFileBytes(4)));
    MainFrame* frame = f.frame.get();
    // A long list comes from a file, as it does for the operator; the point
    // taken last shows in the lowest row.
    QByteArray lines;
    // One line fewer than the wanted count, as addPoint() below supplies the last: for 1000 points
    // the file holds 999.
    for (int n = 1; n < points; ++n)
        lines += "1 \t2 \t3 \t4\r\n";
    QVERIFY(writeFile(f.path("long.txt"), lines));
    f.prompts.openAnswers = {f.path("long.txt")};
    commandAction(*frame, "fileOpen")->trigger();
    frame->document().addPoint({"1", "2", "3", "4"});
    QCOMPARE(frame->document().points().size(), points);
    PointListView* view = frame->view();
    const PointListLayout& l = view->layout();
    const QFontMetrics fm(view->font());
    const int lowest = std::min(points - 1, frame->view()->pageSpan());
    const QString number = view->rowTexts(lowest).value(0);

    QCOMPARE(number, QString::number(points) + ": ");
    // The measured text includes the colon and the blank, so 100000 needs room for eight
    // characters, not six.
    QVERIFY2(fm.horizontalAdvance(number) <= view->cellRect(lowest, 0).width(),
             "no digit of the point number is cut off");
    // This minimum matters for short lists: "9: " has only three characters.
    QVERIFY2(l.numberWidth >= 5 * fm.averageCharWidth(), "never narrower than five characters");
}

QTEST_MAIN(TestPointList)
#include "tst_pointlist.moc"
