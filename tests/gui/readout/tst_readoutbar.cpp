/*
 * Starts the real main window from generated settings and checks what its readout bar shows and
 * does. Each test has its own FrameFixture, looks up controls by name with barControl and works on
 * them through clicks, keys, new value texts or a changed axis count. Results are read from the
 * widgets or, for the zero commands, from the request flags in the acquisition's state. The last
 * two tests compare positions in screen coordinates and therefore depend on how the window system
 * places the window.
 */
#include "acquisitiontestaccess.h"
#include "buttonicon.h"
#include "gui/listview/pointlistview.h"
#include "gui/readout/readoutbar.h"
#include "gui/readout/valuedisplay.h"
#include "heldframe.h"
#include "windowcontrols.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

// The readout bar on the real main window: its state, its zero commands and
// keys, its texts, its value displays and the window fitted to it.
class TestReadoutBar : public QObject {
    Q_OBJECT
  private slots:
    void axisLabels_data();
    void axisLabels();
    void zeroRequests_data();
    void zeroRequests();
    void captions_data();
    void captions();
    void usualValuesShareOneLargeFont();
    void longValuesAreShrunkNotCut_data();
    void longValuesAreShrunkNotCut();
    void windowFitsTheBar();
    void fitRule();
};

namespace {

const char* const buttons[] = {"takeButton",  "zeroXButton",   "zeroYButton", "zeroZButton",
                               "zeroWButton", "zeroAllButton", "deleteButton"};

// Screen coordinates make widgets with different parents comparable, and they can be set against
// the window's own geometry.
QRect globalRect(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// Centred on the screen's work area. Before the window is first shown its
// frame is not known yet, so a fit made then may be off by the frame's width.
void expectCentred(const QWidget* window, int slack = 1) {
    // A failing check in here returns from this helper only. The test is marked as failed, but its
    // caller runs on, so call this last or where the following lines can bear it.
    const QRect work = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    QVERIFY2(qAbs(frame.center().x() - work.center().x()) <= slack &&
                 qAbs(frame.center().y() - work.center().y()) <= slack,
             "the window is centred on the screen");
}

} // namespace

void TestReadoutBar::axisLabels_data() {
    QTest::addColumn<int>("axisCount");
    QTest::addColumn<int>("switchedTo"); // 0: not switched after start-up
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("enabledLabels");
    QTest::addColumn<QString>("takeIcon");

    QTest::newRow("1 axis") << 1 << 0 << true << "X"
                            << ":/icons/take.svg";
    QTest::newRow("2 axes") << 2 << 0 << true << "XY"
                            << ":/icons/take.svg";
    QTest::newRow("3 axes") << 3 << 0 << true << "XYZ"
                            << ":/icons/take.svg";
    QTest::newRow("4 axes") << 4 << 0 << true << "XYZW"
                            << ":/icons/take.svg";
    // The switched rows start with one count and change it in the running window, so labels must
    // be able to go off as well as on.
    QTest::newRow("4 axes switched to 2") << 4 << 2 << true << "XY"
                                          << ":/icons/take.svg";
    QTest::newRow("1 axis switched to 4") << 1 << 4 << true << "XYZW"
                                          << ":/icons/take.svg";
    // The active flag is used only when a switch takes place, so this row "switches" from 4 to 4
    // to get its false through.
    QTest::newRow("inactive, 4 axes") << 4 << 4 << false << ""
                                      << ":/icons/take-inactive.svg";
}

void TestReadoutBar::axisLabels() {
    QFETCH(int, axisCount);
    QFETCH(int, switchedTo);
    QFETCH(bool, active);
    QFETCH(QString, enabledLabels);
    QFETCH(QString, takeIcon);
    FrameFixture f;
    QVERIFY(f.start(settingsFileBytes(axisCount)));
    if (switchedTo) {
        // The new count goes straight into the settings; setReadoutActive is the call after which
        // the labels have to show it.
        f.frame->settings().axisCount = switchedTo;
        f.frame->setReadoutActive(active);
    }

    // Each letter completes a control name, such as "labelX", and its label must be enabled
    // exactly when the letter is in the row's list.
    for (QChar letter : QStringLiteral("XYZW"))
        QCOMPARE(barControl(*f.frame, QStringLiteral("label") + letter)->isEnabled(),
                 enabledLabels.contains(letter));
    // This holds in the inactive row too, where the take button changes its icon but can still be
    // clicked.
    for (const char* button : buttons)
        QVERIFY2(barControl(*f.frame, button)->isEnabled(), "the buttons are never disabled");
    QVERIFY(showsIcon(f.frame->readoutBar()->takeButton(), takeIcon));
}

void TestReadoutBar::zeroRequests_data() {
    QTest::addColumn<int>("axisCount");
    QTest::addColumn<QString>("button"); // none: the key instead
    // Key and modifiers are stored as int, and a row's types must match its columns exactly. That
    // is why the rows cast the Qt enums.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("requested"); // axes with a zero request, * for zero all

    const int none = 0;
    const int keypad = Qt::KeypadModifier;
    const QString noButton;
    // The rows pin down from which count on an axis can be zeroed: X and Y from 1 axis, Z from 3
    // and W only with 4. Button and key follow the same rule, and a click on an enabled button of
    // an axis below its count raises nothing.
    QTest::newRow("1 axis, Xo") << 1 << "zeroXButton" << 0 << none << "X";
    QTest::newRow("1 axis, key X") << 1 << noButton << int(Qt::Key_X) << none << "X";
    QTest::newRow("1 axis, Yo") << 1 << "zeroYButton" << 0 << none << "Y";
    QTest::newRow("1 axis, key Y") << 1 << noButton << int(Qt::Key_Y) << none << "Y";
    QTest::newRow("1 axis, Zo") << 1 << "zeroZButton" << 0 << none << "";
    QTest::newRow("1 axis, key W") << 1 << noButton << int(Qt::Key_W) << none << "";
    QTest::newRow("1 axis, Zero all") << 1 << "zeroAllButton" << 0 << none << "*";
    QTest::newRow("1 axis, key 0") << 1 << noButton << int(Qt::Key_0) << none << "*";
    // The keypad modifier is accepted for 0, while Shift with a letter, tested below, is not.
    QTest::newRow("1 axis, keypad 0") << 1 << noButton << int(Qt::Key_0) << keypad << "*";
    QTest::newRow("2 axes, key Z") << 2 << noButton << int(Qt::Key_Z) << none << "";
    QTest::newRow("3 axes, key Z") << 3 << noButton << int(Qt::Key_Z) << none << "Z";
    QTest::newRow("3 axes, Wo") << 3 << "zeroWButton" << 0 << none << "";
    QTest::newRow("3 axes, key W") << 3 << noButton << int(Qt::Key_W) << none << "";
    QTest::newRow("4 axes, Zo") << 4 << "zeroZButton" << 0 << none << "Z";
    QTest::newRow("4 axes, Wo") << 4 << "zeroWButton" << 0 << none << "W";
    QTest::newRow("4 axes, key W") << 4 << noButton << int(Qt::Key_W) << none << "W";
    QTest::newRow("4 axes, Shift+X is no key of ours")
        << 4 << noButton << int(Qt::Key_X) << int(Qt::ShiftModifier) << "";
    QTest::newRow("4 axes, keypad 4 deletes, zeroes nothing")
        << 4 << noButton << int(Qt::Key_4) << keypad << "";
}

void TestReadoutBar::zeroRequests() {
    QFETCH(int, axisCount);
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, requested);
    FrameFixture f;
    QVERIFY(startHeld(f, axisCount));
    AcquisitionState& acq = AcquisitionTestAccess::state(f.frame->acquisition());
    // Cleared first, so that a flag found set afterwards comes from this one click or key.
    for (auto& r : acq.zeroRequest)
        r = false;
    acq.zeroAllRequest = false;

    if (!button.isEmpty())
        QTest::mouseClick(barControl(*f.frame, button), Qt::LeftButton);
    else
        pressKey(f.frame.get(), key, Qt::KeyboardModifiers(modifiers));

    // Turns the flags into one string in the order X, Y, Z, W and then *, so a single comparison
    // also catches a request raised for a wrong axis. The letter is picked by the axis number,
    // which relies on AxisX being 0 and the others following in this order.
    QString raised;
    for (int axis = AxisX; axis <= AxisW; ++axis)
        if (acq.zeroRequest[axis])
            raised += QStringLiteral("XYZW")[axis];
    if (acq.zeroAllRequest)
        raised += '*';
    QCOMPARE(raised, requested);
}

void TestReadoutBar::captions_data() {
    QTest::addColumn<char>("language");
    QTest::addColumn<QString>("takeCaption");
    QTest::addColumn<QString>("deleteCaption");

    QTest::newRow("English") << 'E' << "GET POSITION"
                             << "Delete last position";
    QTest::newRow("German") << 'D' << "Wert übernehmen"
                            << "Letzten Wert löschen";
}

void TestReadoutBar::captions() {
    QFETCH(char, language);
    QFETCH(QString, takeCaption);
    QFETCH(QString, deleteCaption);
    FrameFixture f;
    QVERIFY(f.start(settingsFileBytes(2, "COM1", 9600, 0, language)));

    QCOMPARE(barControl<QGroupBox>(*f.frame, "takeGroup")->title(), takeCaption);
    QCOMPARE(barControl<QLabel>(*f.frame, "deleteCaption")->text(), deleteCaption);
    // The other texts are the same in both languages.
    const struct {
        const char* name;
        const char* text;
    } fixed[] = {{"labelX", "X="},      {"labelY", "Y="},      {"labelZ", "Z="},
                 {"labelW", "W="},      {"zeroXButton", "Xo"}, {"zeroYButton", "Yo"},
                 {"zeroZButton", "Zo"}, {"zeroWButton", "Wo"}, {"zeroAllButton", "Zero all"}};
    for (const auto& t : fixed) {
        QWidget* w = barControl(*f.frame, t.name);
        // The cast yields null for anything but a label, and the control is then taken for a push
        // button without a further check. Only these two kinds may be entered in the table.
        const QString shown = qobject_cast<QLabel*>(w) ? static_cast<QLabel*>(w)->text()
                                                       : static_cast<QPushButton*>(w)->text();
        QCOMPARE(shown, QString::fromUtf8(t.text));
    }
}

void TestReadoutBar::usualValuesShareOneLargeFont() {
    FrameFixture f;
    QVERIFY(f.start(settingsFileBytes(4)));
    ReadoutBar* bar = f.frame->readoutBar();
    auto* x = barControl<ValueDisplay>(*f.frame, "valueX");
    // Texts as the acquisition writes them: the reply line and two blanks.
    bar->setAxisText(AxisX, "         0.005  ");
    // Taken with a short value and compared after a longer one: the font must not jump while an
    // axis moves through its usual range.
    const int small = x->textFont().pixelSize();
    bar->setAxisText(AxisX, "     -1234.567  ");
    // The text comes back byte for byte, with its blanks, whatever the display does to show it.
    QCOMPARE(bar->axisText(AxisX), QByteArray("     -1234.567  "));
    QCOMPARE(x->textFont().pixelSize(), small);
    QVERIFY2(small > QFontInfo(bar->font()).pixelSize(), "values are larger than the bar's text");
}

void TestReadoutBar::longValuesAreShrunkNotCut_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("visible");

    QTest::newRow("more digits") << QByteArray("  -123456.7890  ") << "-123456.7890  ";
    // The byte b5 is the micro sign in Latin-1, so the display has to decode the text as such. The
    // expected string holds the same sign as Unicode.
    QTest::newRow("with a unit") << QByteArray(" -1234.567 \xb5m  ") << "-1234.567 µm  ";
    // Sign, ten digits, point and eight digits: twenty characters before the two blanks.
    QTest::newRow("twenty characters")
        << QByteArray("-1234567890.12345678  ") << "-1234567890.12345678  ";
}

void TestReadoutBar::longValuesAreShrunkNotCut() {
    QFETCH(QByteArray, text);
    QFETCH(QString, visible);
    FrameFixture f;
    QVERIFY(f.start(settingsFileBytes(4)));
    ReadoutBar* bar = f.frame->readoutBar();
    auto* w = barControl<ValueDisplay>(*f.frame, "valueW");
    // A usual value goes in first, to get the font size of this very display as the measure for
    // the shrunken one.
    bar->setAxisText(AxisW, "     -1234.567  ");
    const int usual = w->textFont().pixelSize();

    bar->setAxisText(AxisW, text);
    QVERIFY(w->textFont().pixelSize() < usual);
    // Measured from the sign to the end, with the two trailing blanks; leading blanks are left
    // out, as losing them hides nothing.
    QVERIFY2(QFontMetrics(w->textFont()).horizontalAdvance(visible) <= w->contentsRect().width(),
             "the whole value, sign first, fits the display");
}

void TestReadoutBar::windowFitsTheBar() {
    FrameFixture f;
    QVERIFY(f.start());
    MainFrame* frame = f.frame.get();
    const QRect group = globalRect(frame->readoutBar()->deleteGroup());
    const QRect window = frame->geometry();
    QVERIFY2(window.contains(globalRect(frame->readoutBar())), "the whole bar is in the window");
    // QRect::bottom() is the last row inside the rectangle, so the two may touch but not overlap.
    QVERIFY2(globalRect(frame->statusBar()).top() > group.bottom(),
             "the status bar leaves the delete group free");
    QVERIFY2(globalRect(frame->view()).right() < globalRect(frame->readoutBar()).left(),
             "the point list lies left of the bar");
    // The frame's left and right borders together. A fit that did not know them puts the centre
    // off by about half of this: borders of 16 pixels in total give a slack of 9.
    const int frameWidth = frame->frameGeometry().width() - frame->geometry().width();
    expectCentred(frame, frameWidth / 2 + 1);
}

void TestReadoutBar::fitRule() {
    // Without the status bar nothing else bounds the window: the rule alone
    // sizes it, measured on the bar as it stands.
    FrameFixture f;
    QVERIFY(f.start());
    MainFrame* frame = f.frame.get();
    frame->statusBar()->hide();
    // Moved well away from the centre, so that the last check of this test can only pass if the
    // fit itself centres the window.
    frame->move(3, 5);
    // The window system may carry out a move later, and the positions measured next are worth
    // nothing until it has.
    QTRY_COMPARE_WITH_TIMEOUT(frame->frameGeometry().topLeft(), QPoint(3, 5), 5000);
    // All inputs of the rule are measured before the call, since the fit changes the window they
    // are taken from.
    const QRect r = globalRect(frame->readoutBar()->deleteGroup());
    const QRect window = frame->frameGeometry();
    const int arrow = frame->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The height that the frame adds to the window, plus that of the menu.
    const int nonClient =
        window.height() - frame->geometry().height() + frame->menuWidget()->sizeHint().height();

    frame->fitToReadoutBar();

    const QSize fitted = frame->frameGeometry().size();
    // From the window's left edge to the right edge of the delete group, plus one and a half
    // scroll bar widths. The multiplication has to come first in whole numbers: 17 * 3 / 2 is 25,
    // whereas 3 / 2 alone would be 1.
    QCOMPARE(fitted.width(), r.x() + r.width() - window.left() + arrow * 3 / 2);
    QCOMPARE(fitted.height(), r.y() + r.height() - window.top() + nonClient);
    QTRY_COMPARE_WITH_TIMEOUT(frame->frameGeometry().size(), fitted, 5000);
    // The default slack of 1 is enough here, because the window is already shown and its frame is
    // known.
    expectCentred(frame);
}

// Creates a full QApplication, which the widgets need, so this test has to run where a window can
// be opened.
QTEST_MAIN(TestReadoutBar)
#include "tst_readoutbar.moc"
