/*
 * Drives a real PlotView with mouse, wheel, key and menu events and checks the signals it sends,
 * its viewport and the pictures it paints or saves. init() shows an empty view; a test then fills
 * it with showPoints(), which keeps the list in m_points and gives the view its address. After
 * that a test changes the list first and then reports it with pointAdded(), lastPointRemoved() or
 * pointsReplaced(). Pixel positions are asked of the view itself through at() or its viewport, so
 * they follow each pan, zoom and fit and have to be read again after one.
 */
#include "filesizelimit.h"
#include "gui/plot/plotview.h"
#include "testfiles.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

Q_DECLARE_METATYPE(AxisPair)

// The plot as the operator uses it: a real widget, offscreen, driven by
// mouse and menu events; pictures read back from the screen and from files.
class TestPlotView : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void clickOnMarkerReportsThePoint_data();
    void clickOnMarkerReportsThePoint();
    void toolTipNamesThePoint();
    void dragPansWithoutClicking();
    void wheelZoomsAboutThePointer();
    void doubleClickFitsAllPoints();
    void newPointsWidenTheFittedView();
    void changesWhileHiddenShowWhenShown();
    void contextMenuChoosesAxesAndSaves();
    void axisCountFallsBackToAnOfferedPair();
    void crossHairFollowsTheReadout_data();
    void crossHairFollowsTheReadout();
    void newestPointIsHighlighted();
    void saveImageWritesPngAndSvg();
    void saveImageFails_data();
    void saveImageFails();
    void picturesTellWhatTheyLeaveOut();
    void numbersWhereThereIsRoom();

  private:
    void showPoints(const PointList& points, int axisCount = 2);
    // Only for a point with a number on both axes shown: value() throws when there is no position.
    // The result holds until the view is moved, zoomed or fitted again.
    QPoint at(qsizetype index) const { return m_view->pointPosition(index).value().toPoint(); }
    // Saves the plot as SVG and returns the file's text, or an empty string if saving or opening
    // fails. Each call writes over the same file.
    QString svgText();

    std::unique_ptr<PlotView> m_view;
    // The view reads this very list through a pointer, so a test can change it in place and then
    // call the matching method of the view.
    PointList m_points;
    QTemporaryDir m_dir;
};

namespace {

const PlotStyle style = PlotStyle::of(QPalette(), QFont());

// The left button is the one the event is about, while `buttons` are those held down after it: the
// left one for a press or a move, none for a release. sendEvent() delivers at once, so the view
// has reacted when this returns.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The delta is Qt's angle in eighths of a degree: 120 is one notch of a common wheel, positive to
// zoom in and negative to zoom out.
void sendWheel(QWidget* widget, QPoint pos, int delta) {
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// How many pixels of `colour` the picture has in a row or a column.
int countInRow(const QImage& image, int y, QColor colour) {
    // Each comparison adds 0 or 1. Only exact matches count, so a pixel blended with its neighbour
    // at a smoothed edge is not included.
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += image.pixelColor(x, y) == colour;
    return count;
}

int countInColumn(const QImage& image, int x, QColor colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        count += image.pixelColor(x, y) == colour;
    return count;
}

} // namespace

// Qt Test runs this before each test function and each data row. The view must be exposed before
// events are sent to it and pictures compared, hence the wait.
void TestPlotView::init() {
    m_view = std::make_unique<PlotView>();
    m_view->resize(600, 400);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestPlotView::cleanup() {
    // The view goes before the list is emptied, so that it never looks at a list that changed
    // without its being told.
    m_view.reset();
    m_points.clear();
}

void TestPlotView::showPoints(const PointList& points, int axisCount) {
    // The caller often passes a temporary list. The copy in the member lives on after the call,
    // which the address given to the view requires.
    m_points = points;
    m_view->setAxisCount(axisCount);
    m_view->setPoints(&m_points);
}

QString TestPlotView::svgText() {
    const QString path = m_dir.filePath(QStringLiteral("plot.svg"));
    if (!m_view->saveImage(path))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The offset is in pixels from the target's marker. The row beside the marker is about 3.6 pixels
// off and must still hit; the points 4 and 5 share one spot, and the later index is expected.
void TestPlotView::clickOnMarkerReportsThePoint_data() {
    QTest::addColumn<int>("target"); // the point clicked at
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("reported"); // -1: no signal

    QTest::newRow("first point") << 0 << QPoint(0, 0) << 0;
    QTest::newRow("a corner point") << 3 << QPoint(0, 0) << 3;
    QTest::newRow("beside the marker") << 1 << QPoint(3, -2) << 1;
    QTest::newRow("two points on one spot: the newer") << 4 << QPoint(0, 0) << 5;
    QTest::newRow("empty space") << 0 << QPoint(40, 40) << -1;
}

void TestPlotView::clickOnMarkerReportsThePoint() {
    QFETCH(int, target);
    QFETCH(QPoint, offset);
    QFETCH(int, reported);
    // The last point has no number on X and so no marker. No row may use it as a target, as at()
    // would throw.
    showPoints({"0 0", "10 0", "0 10", "10 10", "5 5", "5 5", "N 3"});
    QSignalSpy clicked(m_view.get(), &PlotView::pointClicked);
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, at(target) + offset);
    // Leaves before the lines that read the signal's argument, since there is none to read.
    if (reported < 0) {
        QCOMPARE(clicked.count(), 0);
        return;
    }
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first().first().toInt(), reported);
}

void TestPlotView::toolTipNamesThePoint() {
    showPoints({"0 0 5", "10,5 0 \xb5", "0 N 1"}, 3);
    m_view->setLanguage(Language::German);
    // Sends the event that Qt itself would send after the mouse has rested for a while, so the
    // test need not wait for that delay.
    const auto hover = [this](QPoint pos) {
        QHelpEvent event(QEvent::ToolTip, pos, m_view->mapToGlobal(pos));
        QApplication::sendEvent(m_view.get(), &event);
    };
    hover(at(1) + QPoint(1, 1));
    // The tip may appear and vanish with a delay, so both are waited for instead of being checked
    // once.
    QTRY_VERIFY(QToolTip::isVisible());
    // The number as in the list, and the texts of the point line as they are.
    QCOMPARE(QToolTip::text(), QStringLiteral("Punkt 2\nX 10,5   Y 0   Z \u00b5"));
    hover(at(0) + QPoint(40, -40));
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestPlotView::dragPansWithoutClicking() {
    showPoints({"0 0", "10 10"});
    QSignalSpy clicked(m_view.get(), &PlotView::pointClicked);
    const QPoint start = at(0);
    sendMouse(m_view.get(), QEvent::MouseButtonPress, start, Qt::LeftButton);
    // Two moves with the button held: the point must end 40 pixels to the right and 10 up, the
    // place of the last move and not the sum of both offsets, which would be 60 and 15.
    sendMouse(m_view.get(), QEvent::MouseMove, start + QPoint(20, -5), Qt::LeftButton);
    sendMouse(m_view.get(), QEvent::MouseMove, start + QPoint(40, -10), Qt::LeftButton);
    sendMouse(m_view.get(), QEvent::MouseButtonRelease, start + QPoint(40, -10), Qt::NoButton);
    // The release ends a pan here, so it must not count as a click, although the press was right
    // on a marker.
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(at(0), start + QPoint(40, -10));

    // The picture follows the pan: the marker is now found where it was dropped.
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, at(0));
    // Exactly one signal, from the click alone: the drag before has left none behind.
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first().first().toInt(), 0);
}

void TestPlotView::wheelZoomsAboutThePointer() {
    showPoints({"-20 5", "80 30", "10 -15"});
    const QPoint pointer = at(1) + QPoint(-30, 25);
    // The value under the pointer before zooming. It has to stay under the pointer through both
    // wheel turns, while everything else moves.
    const QPointF value = m_view->viewport().toValue(pointer);
    const double scale = m_view->viewport().scaleX();
    sendWheel(m_view.get(), pointer, 120);
    QVERIFY(m_view->viewport().scaleX() > scale * 1.2);
    QCOMPARE(m_view->viewport().scaleY(), m_view->viewport().scaleX());
    QVERIFY(QLineF(m_view->viewport().toPixel(value), pointer).length() < 1e-6);
    // Two notches back after one forward leave the scale one notch below where it began, which the
    // next check relies on.
    sendWheel(m_view.get(), pointer, -240);
    QVERIFY(m_view->viewport().scaleX() < scale);
    QVERIFY(QLineF(m_view->viewport().toPixel(value), pointer).length() < 1e-6);

    // From the keyboard: + and - zoom about the middle of the area.
    const QPointF middle = m_view->viewport().area().center();
    const QPointF atMiddle = m_view->viewport().toValue(middle);
    const double before = m_view->viewport().scaleX();
    QTest::keyClick(m_view.get(), Qt::Key_Plus);
    // One key press is a factor of 1.25. The two presses of minus below first undo it and then go
    // one step further, to the old scale divided by 1.25.
    QCOMPARE(m_view->viewport().scaleX(), before * 1.25);
    QTest::keyClick(m_view.get(), Qt::Key_Minus);
    QTest::keyClick(m_view.get(), Qt::Key_Minus);
    QCOMPARE(m_view->viewport().scaleX(), before / 1.25);
    QVERIFY(QLineF(m_view->viewport().toPixel(atMiddle), middle).length() < 1e-6);
}

void TestPlotView::doubleClickFitsAllPoints() {
    showPoints({"-20 5", "80 30", "10 -15"});
    const QPoint fitted = at(1);
    // Five notches in at a place away from point 1 push that point out of the area. The next check
    // makes sure of it, as the double click would otherwise have nothing to bring back.
    sendWheel(m_view.get(), QPoint(100, 100), 600);
    QVERIFY(!m_view->viewport().area().contains(at(1)));
    QTest::mouseDClick(m_view.get(), Qt::LeftButton, {}, QPoint(100, 100));
    // The same pixel as at the start: the fit depends on the points and the size, not on the zoom
    // before it.
    QCOMPARE(at(1), fitted);
    for (int i = 0; i < 3; ++i)
        QVERIFY(m_view->viewport().area().contains(at(i)));
}

void TestPlotView::newPointsWidenTheFittedView() {
    showPoints({});
    // Taken while the plot is empty and used to the end, so the test also expects the plot area to
    // keep its place as points arrive.
    const QRectF area = m_view->viewport().area();
    // The first point, though inside the empty plot's span, is fitted in.
    m_points.append("1 1");
    m_view->pointAdded();
    // A single point has no extent to fit, so the view puts it in the very middle.
    QCOMPARE(m_view->pointPosition(0), area.center());
    // Each point lies outside what the ones before it span, to the upper right, below and to the
    // far left, so the fit has to widen every time and still hold the older points.
    for (const char* line : {"101 100", "150 -40", "-300 20"}) {
        m_points.append(line);
        m_view->pointAdded();
        for (qsizetype i = 0; i < m_points.size(); ++i)
            QVERIFY2(area.contains(at(i)), line);
    }
    // Once the operator has zoomed, the view stays where it is.
    sendWheel(m_view.get(), at(0), 120);
    const double scale = m_view->viewport().scaleX();
    m_points.append("5000 5000");
    m_view->pointAdded();
    QCOMPARE(m_view->viewport().scaleX(), scale);
    // Index 4 is the point just added, the fifth. It stays out of sight because the view is no
    // longer fitted automatically.
    QVERIFY(!area.contains(at(4)));
    m_points.removeLast();
    m_view->lastPointRemoved();
    QCOMPARE(m_view->viewport().scaleX(), scale);
}

// A hidden plot follows the list once it is shown again: the points taken
// and deleted meanwhile, the operator's zoom kept; a list replaced meanwhile
// is fitted in.
void TestPlotView::changesWhileHiddenShowWhenShown() {
    showPoints({"0 0", "10 0", "N 5"});
    // The zoom is the operator's own, so the view must come back with the same scale and the same
    // position.
    sendWheel(m_view.get(), at(1), 120);
    const double scale = m_view->viewport().scaleX();
    const QPoint first = at(0);
    m_view->hide();
    m_points.append("10 10");
    m_view->pointAdded();
    m_points.removeLast();
    m_points.removeLast();
    // One call for two removed points, "10 10" and "N 5": the view has to go by the length of the
    // list, not by the number of calls.
    m_view->lastPointRemoved();
    m_points.append("9 1");
    m_view->pointAdded();
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QCOMPARE(m_view->viewport().scaleX(), scale);
    QCOMPARE(at(0), first);
    QVERIFY(m_view->viewport().area().contains(at(2)));
    // The point without a number on X was among those removed, so none is left out now. A count
    // still at 1 would mean the removal was missed.
    QCOMPARE(m_view->leftOutCount(), 0);
    // The list is now "0 0", "10 0", "9 1", and the point added while the plot was hidden carries
    // the highlight.
    QCOMPARE(m_view->grab().toImage().pixelColor(at(2)), style.newest);

    m_view->hide();
    m_points = {"-500 -500", "500 500", "W 1"};
    // Unlike the changes above, a replaced list gives up the zoom: both points, 1000 apart in each
    // direction, must be in view again.
    m_view->pointsReplaced();
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QCOMPARE(m_view->leftOutCount(), 1);
    for (int i = 0; i < 2; ++i)
        QVERIFY(m_view->viewport().area().contains(at(i)));
}

void TestPlotView::contextMenuChoosesAxesAndSaves() {
    showPoints({"1 2 3", "4 5 6"}, 3);
    m_view->setLanguage(Language::German);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(50, 50),
                            m_view->mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(m_view.get(), &event);
    // The menu is a child of the view and opens without blocking, so sendEvent() returns and the
    // test can go on while it is open.
    auto* menu = m_view->findChild<QMenu*>();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    // Separators have an empty text and count as actions too: 0 to 2 are the pairs, 4 shows all,
    // and 6 and 7 save.
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    QCOMPARE(texts, (QStringList{"X-Y", "X-Z", "Y-Z", "", "&Alles zeigen", "",
                                 "Als &PNG speichern...", "Als &SVG speichern..."}));
    QVERIFY(menu->actions().at(0)->isChecked());

    menu->actions().at(1)->trigger();
    QCOMPARE(m_view->axisPair(), (AxisPair{AxisX, AxisZ}));
    // Both directions share one scale, so equal distances in value are equal in pixels. The sign
    // turns because pixels count downwards.
    QCOMPARE(at(1).x() - at(0).x(), -(at(1).y() - at(0).y())); // X and Z: 3 and 3 apart

    // The menu does not write a file: it only sends the wanted format, and whoever receives the
    // signal chooses the name.
    QSignalSpy save(m_view.get(), &PlotView::saveImageRequested);
    menu->actions().at(6)->trigger();
    menu->actions().at(7)->trigger();
    QCOMPARE(save.count(), 2);
    QCOMPARE(save.at(0).first().toString(), QStringLiteral("png"));
    QCOMPARE(save.at(1).first().toString(), QStringLiteral("svg"));
    menu->close();

    // The menu is made anew each time: it shows the pair now chosen.
    QApplication::sendEvent(m_view.get(), &event);
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(menu->actions().at(1)->isChecked());
    // One group of pairs, not two: the group of the first opening must be gone when the menu is
    // filled again.
    QCOMPARE(menu->findChildren<QActionGroup*>().size(), 1);
    menu->close();
}

void TestPlotView::axisCountFallsBackToAnOfferedPair() {
    showPoints({"1 2 3 4", "2 4 6 8"}, 4);
    QVERIFY(m_view->setAxisPair({AxisZ, AxisW}));
    // The order within a pair counts: Z-W is offered with four axes, W-Z is not, and a refused
    // pair leaves the choice as it was.
    QVERIFY(!m_view->setAxisPair({AxisW, AxisZ}));
    m_view->setAxisCount(3);
    QCOMPARE(m_view->axisPair(), (AxisPair{AxisX, AxisY}));
    QVERIFY(!m_view->setAxisPair({AxisZ, AxisW}));

    // One axis: X against the point number, each direction at its own scale.
    m_view->setAxisCount(1);
    QCOMPARE(m_view->axisPairs(), QList<AxisPair>{(AxisPair{PointNumberAxis, AxisX})});
    QCOMPARE(m_view->axisPair(), (AxisPair{PointNumberAxis, AxisX}));
    QVERIFY(!m_view->viewport().equalScale());
    // The point number runs to the right and X upwards: point 2 with X = 2 lies to the right of
    // point 1 with X = 1 and higher, which is a smaller y in pixels.
    QVERIFY(at(1).x() > at(0).x());
    QVERIFY(at(1).y() < at(0).y());
    m_view->setAxisCount(2);
    QVERIFY(m_view->viewport().equalScale());
}

// The readouts come as text with blanks around the number and either decimal sign. Both axes of
// the pair need a number, or no cross hair is drawn at all.
void TestPlotView::crossHairFollowsTheReadout_data() {
    QTest::addColumn<QByteArray>("x");
    QTest::addColumn<QByteArray>("y");
    QTest::addColumn<bool>("shown");

    QTest::newRow("both axes") << QByteArray("   2.500  ") << QByteArray("   -1,5  ") << true;
    QTest::newRow("X blank") << QByteArray("  ") << QByteArray("   -1.5  ") << false;
    QTest::newRow("Y blank") << QByteArray("   2.5  ") << QByteArray("  ") << false;
    QTest::newRow("Y no number") << QByteArray("   2.5  ") << QByteArray("   ERR  ") << false;
}

void TestPlotView::crossHairFollowsTheReadout() {
    QFETCH(QByteArray, x);
    QFETCH(QByteArray, y);
    QFETCH(bool, shown);
    // The two points only set the span: (2.5, -1.5) falls inside it and well away from both
    // markers.
    showPoints({"-10 -10", "10 10"});
    m_view->setReadout(AxisX, x);
    m_view->setReadout(AxisY, y);
    m_view->setReadout(AxisZ, "   7  "); // an axis beside the pair changes nothing
    const QImage image = m_view->grab().toImage();
    const QPointF position = m_view->viewport().toPixel(QPointF(2.5, -1.5));
    // Rounded down, not to the nearest: a position of 312.7 lies within the pixel column 312.
    const QPoint live(int(std::floor(position.x())), int(std::floor(position.y())));
    const int height = int(m_view->viewport().area().height());
    const int width = int(m_view->viewport().area().width());
    if (shown) {
        // Three quarters are enough, since markers and other drawing may cover part of the line.
        QVERIFY(countInColumn(image, live.x(), style.crossHair) > height * 3 / 4);
        QVERIFY(countInRow(image, live.y(), style.crossHair) > width * 3 / 4);
    } else {
        // The place is where the cross hair would be with both numbers, so half a cross hair for
        // the one axis that has a number would be noticed as well.
        QCOMPARE(countInColumn(image, live.x(), style.crossHair), 0);
        QCOMPARE(countInRow(image, live.y(), style.crossHair), 0);
    }
}

void TestPlotView::newestPointIsHighlighted() {
    showPoints({"0 0", "10 0"});
    m_points.append("10 10");
    m_view->pointAdded();
    const QImage image = m_view->grab().toImage();
    // The positions are asked for after pointAdded(), as the new point at (10, 10) makes the view
    // fit again and moves the older ones.
    QCOMPARE(image.pixelColor(at(2)), style.newest);
    QCOMPARE(image.pixelColor(at(1)), style.marker);
    QCOMPARE(image.pixelColor(at(0)), style.marker);

    m_points.removeLast();
    m_view->lastPointRemoved();
    const QImage after = m_view->grab().toImage();
    // The highlight goes back to the point that is now the last, which until then was drawn as a
    // plain marker.
    QCOMPARE(after.pixelColor(at(1)), style.newest);
    QCOMPARE(after.pixelColor(at(0)), style.marker);
}

void TestPlotView::saveImageWritesPngAndSvg() {
    showPoints({"0 0", "10 0", "0 10", "N 1"});
    // The extension in capitals must be recognised too, and loading strictly as PNG proves that
    // the content matches it.
    const QString png = m_dir.filePath(QStringLiteral("plot.PNG"));
    QVERIFY(m_view->saveImage(png));
    QImage image;
    QVERIFY(image.load(png, "PNG"));
    QCOMPARE(image.size(), m_view->size() * m_view->devicePixelRatioF());
    QCOMPARE(image.pixelColor(at(1)), style.marker);
    QCOMPARE(image.pixelColor(at(2)), style.marker);
    // The newest point has no number on X: nothing is highlighted.
    for (int y = 0; y < image.height(); ++y)
        QCOMPARE(countInRow(image, y, style.newest), 0);

    const QString svg = m_dir.filePath(QStringLiteral("plot.svg"));
    QVERIFY(m_view->saveImage(svg));
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    // The drawing uses the widget's own coordinates, so it is laid out as on the screen.
    QCOMPARE(renderer.viewBox(), m_view->rect());
    // The markers are circles in the drawing, not a picture of them.
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("<image"));
    // Closed because the same file is written anew below and then opened again through this
    // object.
    file.close();

    // Many thousand markers: the drawing holds their picture, at a sensible size.
    PointList crowd;
    // A grid of 22500 points, 150 in each direction: i = 151 gives "1 1".
    for (int i = 0; i < 150 * 150; ++i)
        crowd.append(QByteArray::number(i % 150) + ' ' + QByteArray::number(i / 150));
    showPoints(crowd);
    QVERIFY(m_view->saveImage(svg));
    QVERIFY(QSvgRenderer(svg).isValid());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray drawing = file.readAll();
    QVERIFY(drawing.contains("<image"));
    // This allows about 44 bytes for each of the 22500 points, so the size must not grow with each
    // marker.
    QVERIFY(drawing.size() < 1000000);
}

void TestPlotView::saveImageFails_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QString>("problem");

    // Shared by the two rows whose name has another extension or none. The other texts are the
    // system's own error messages.
    const QString format = "the name ends in neither .png nor .svg";
    QTest::newRow("no such folder")
        << "missing/plot.png" << QByteArray() << "No such file or directory";
    QTest::newRow("a folder") << "folder.svg" << QByteArray() << "Is a directory";
    QTest::newRow("other format") << "plot.jpg" << QByteArray() << format;
    QTest::newRow("no extension") << "plot" << QByteArray() << format;
    // The medium fills up: the picture saved before stays whole.
    QTest::newRow("over an older picture")
        << "old.png" << QByteArray("an older picture") << "File too large";
}

void TestPlotView::saveImageFails() {
    QFETCH(QString, name);
    QFETCH(QByteArray, old);
    QFETCH(QString, problem);
    showPoints({"0 0", "1 1"});
    // A folder with the name of a picture, for the row that tries to write over it.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.svg")));
    const QString path = m_dir.filePath(name);
    if (!old.isEmpty())
        QVERIFY(writeFile(path, old));
    FileWrite written;
    {
        // Within this block no file may grow beyond 64 bytes, too few for a picture, so writing
        // fails as on a full medium. The older picture, 16 bytes long, is written before the
        // limit, and the limit ends before the files are examined.
        const FileSizeLimit full(64);
        written = m_view->saveImage(path);
    }
    QCOMPARE(written.problem, problem);
    // Where there was no file before, none may be left behind, not even a part of one.
    QCOMPARE(QFileInfo(path).isFile(), !old.isEmpty());
    QCOMPARE(readFile(path), old);
}

void TestPlotView::picturesTellWhatTheyLeaveOut() {
    // The first point lacks Y and the third lacks X, so two of the four are left out.
    showPoints({"1 N", "2 2", "W 3", "4 4"});
    QCOMPARE(m_view->leftOutCount(), 2);
    QVERIFY(svgText().contains(QStringLiteral("2 points without a number not shown")));
    m_view->setLanguage(Language::German);
    QVERIFY(svgText().contains(QStringLiteral("2 Punkte ohne Zahlenwert nicht gezeigt")));
    m_points.removeLast();
    m_points.removeLast();
    // "4 4" and "W 3" have gone with a single call. What stays left out is "1 N", and the German
    // text has to change from the plural to the singular.
    m_view->lastPointRemoved();
    QCOMPARE(m_view->leftOutCount(), 1);
    QVERIFY(svgText().contains(QStringLiteral("1 Punkt ohne Zahlenwert nicht gezeigt")));
    m_points.removeLast();
    m_points.removeLast();
    m_view->lastPointRemoved();
    QCOMPARE(m_view->leftOutCount(), 0);
    QVERIFY(!svgText().contains(QStringLiteral("nicht gezeigt")));
}

void TestPlotView::numbersWhereThereIsRoom() {
    // Values far from the tick values, so that a number is a point number.
    PointList points{"1000.3 1000.3", "1040.3 1000.3", "1020.3 1030.3"};
    showPoints(points);
    // As in the SVG a text stands between angle brackets, ">1<" finds only a label that is exactly
    // 1, not a number that contains it.
    QString svg = svgText();
    for (const char* number : {">1<", ">2<", ">3<"})
        QVERIFY2(svg.contains(QLatin1String(number)), number);

    // Crowded on one spot, only the newest has room for its number.
    for (int i = 0; i < 47; ++i)
        points.append("1020.3 1030.3");
    // Point 3 and the 47 new ones share one spot, 48 in all. Of their numbers only 50, the newest,
    // may appear; 3, which had room before, must give way.
    showPoints(points);
    svg = svgText();
    QVERIFY(svg.contains(QLatin1String(">50<")));
    QVERIFY(!svg.contains(QLatin1String(">49<")));
    QVERIFY(!svg.contains(QLatin1String(">3<")));
}

QTEST_MAIN(TestPlotView)
#include "tst_plotview.moc"
