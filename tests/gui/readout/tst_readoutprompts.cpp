#include "framefixture.h"
#include "gui/app/mainframe.h"
#include "gui/listview/pointlistview.h"
#include "gui/readout/readoutbar.h"
#include "windowcontrols.h"

#include <QLabel>
#include <QStatusBar>
#include <QTest>

// Fly-by prompts of the bar's controls in the status bar. They follow the
// language of the system's user interface, not the program's: this test runs
// once with an English and once with a German environment, and the program's
// own language is always the other one.
class TestReadoutPrompts : public QObject {
    Q_OBJECT
  private slots:
    void prompt_data();
    void prompt();
};

namespace {

bool germanInterface() {
    return qEnvironmentVariable("LANGUAGE").startsWith("de");
}

void movePointerTo(QWidget* window, const QWidget* target) {
    QTest::mouseMove(window->windowHandle(), target->mapTo(window, target->rect().center()));
}

} // namespace

void TestReadoutPrompts::prompt_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("english");

    QTest::newRow("value X") << "valueX"
                             << "Position der X-Achse"
                             << "Position of X-axis";
    QTest::newRow("value Y") << "valueY"
                             << "Position der Y-Achse"
                             << "Position of Y-axis";
    QTest::newRow("value Z") << "valueZ"
                             << "Position der Z-Achse"
                             << "Position of Z-axis";
    QTest::newRow("value W") << "valueW"
                             << "Position der W-Achse"
                             << "Position of W-axis";
    QTest::newRow("zero X") << "zeroXButton"
                            << "Nullen der X-Achse ('X')"
                            << "Zero of X-axis ('X')";
    QTest::newRow("zero Y") << "zeroYButton"
                            << "Nullen der Y-Achse ('Y')"
                            << "Zero of Y-axis ('Y')";
    QTest::newRow("zero Z") << "zeroZButton"
                            << "Nullen der Z-Achse ('Z')"
                            << "Zero of Z-axis ('Z')";
    QTest::newRow("zero W") << "zeroWButton"
                            << "Nullen der W-Achse ('W')"
                            << "Zero of W-axis ('W')";
    QTest::newRow("zero all") << "zeroAllButton"
                              << "Nullen aller Achsen ('0')"
                              << "Zero all axes ('0')";
    QTest::newRow("take") << "takeButton"
                          << "Wert übernehmen (ENTER)"
                          << "Add current positions (ENTER)";
    QTest::newRow("counter") << "counter"
                             << "Anzahl übernommener Werte"
                             << "Number of data lines";
    QTest::newRow("delete") << "deleteButton"
                            << "Letzten Wert löschen (STRG+BCKSPACE)"
                            << "Delete last value (CTRL+BACKSPACE)";
}

void TestReadoutPrompts::prompt() {
    QFETCH(QString, control);
    QFETCH(QString, german);
    QFETCH(QString, english);
    FrameFixture f;
    QVERIFY(f.start(settingsFileBytes(4, "COM1", 9600, 0, germanInterface() ? 'E' : 'D')));
    MainFrame* frame = f.frame.get();
    QStatusBar* status = frame->statusBar();
    QLabel* idle = status->findChild<QLabel*>();

    // The pointer enters the window first: a move there tells the window
    // where the pointer was. (A move to where the pointer already is counts
    // for nothing, so it is not the point where the last case left it.)
    QTest::mouseMove(frame->windowHandle(), QPoint(1, 1));
    movePointerTo(frame, barControl(*frame, control));
    QTRY_COMPARE_WITH_TIMEOUT(status->currentMessage(), germanInterface() ? german : english, 5000);
    QVERIFY(!barControl(*frame, control)->toolTip().size());

    movePointerTo(frame, frame->view());
    QTRY_COMPARE_WITH_TIMEOUT(status->currentMessage(), QString(), 5000);
    QCOMPARE(idle->text(), germanInterface() ? QString("Bereit") : QString("Ready"));
    QVERIFY(idle->isVisible());
}

QTEST_MAIN(TestReadoutPrompts)
#include "tst_readoutprompts.moc"
