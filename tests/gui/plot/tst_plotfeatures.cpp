/*
 * Tests how a PlotView draws the fitted features of an Inspection over the measured points, saves
 * them to files and chooses them by a click. init() builds the same part for each test: a point
 * list, an inspection with a line as feature 0 and a circle as feature 1, and a view that shows
 * the points alone. The tests hand the inspection to the view themselves, so a picture can be
 * taken before it. View and inspection start out reading one list through pointers and must be
 * told of changes to it. Checks look for a style colour at a pixel or for text in a saved SVG.
 */
#include "core/inspection/inspection.h"
#include "gui/plot/plotview.h"
#include "inkedpixels.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <numbers>

// An inspection's features over the points of the real plot, offscreen:
// drawn, exported, chosen by a click.
class TestPlotFeatures : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void lineAndCircleDrawnOverThePoints();
    void refusedFeatureDrawsNothing();
    void outOfToleranceInTheVerdictsColour();
    void selectedFeatureIsThicker();
    void residualFactorShownInBothLanguages();
    void exportsContainTheFeatures();
    void clickNearAFeatureChoosesIt_data();
    void clickNearAFeatureChoosesIt();
    void anotherPlaneShowsNoFeatures();
    void changedFeatureDrawnAsAWhole_data();
    void changedFeatureDrawnAsAWhole();
    void nextPointMarked();

  private:
    // Goes through the view's present viewport, so a pixel found before a zoom, a new fit or
    // another pair of axes no longer belongs to the value afterwards.
    QPoint at(double x, double y) const {
        return m_view->viewport().toPixel(QPointF(x, y)).toPoint();
    }
    // Saves the plot as SVG and returns the file's text, or an empty string if saving or opening
    // fails. Each call writes over the same file.
    QString svgText();

    std::unique_ptr<PlotView> m_view;
    std::unique_ptr<Inspection> m_inspection;
    // The inspection and the view are given this list's address, not a copy. Whoever changes it
    // has to call pointAppended() or listReplaced() on the one and pointAdded() on the other.
    PointList m_points;
    QTemporaryDir m_dir;
};

namespace {

const PlotStyle style = PlotStyle::of(QPalette(), QFont());
// The circle spans x = 16 to 24, clear of the line, which ends at x = 10, and of the last points
// from x = 30. Ink or a click at one feature cannot come from another.
constexpr double circleX = 20;
constexpr double circleY = 5;

// A line along y = 1.5 from x = 0 to 10 (points 1 to 5), a circle of radius 4
// (points 6 to 13) and three points on a line (14 to 16).
PointList partPoints() {
    PointList points{"0 1.501", "2.5 1.499", "5 1.502", "7.5 1.498", "10 1.5"};
    for (int k = 0; k < 8; ++k) {
        const double a = k * std::numbers::pi / 4;
        // The radius alternates between 3.998 for even k and 4.002 for odd k, so that the fit has
        // residuals to show. Point k = 1, at 45 degrees, becomes "22.8298 7.8298".
        const double r = 4 + (k % 2 ? 0.002 : -0.002);
        points.append(QByteArray::number(circleX + r * std::cos(a), 'f', 4) + ' ' +
                      QByteArray::number(circleY + r * std::sin(a), 'f', 4));
    }
    for (const char* line : {"30 0", "31 1", "32 2"})
        points.append(line);
    return points;
}

// A point on the circle between two of its probed points.
QPointF onCircle() {
    // Half of the 45 degree step between the points k = 0 and k = 1, which gives about (23.696,
    // 6.531). No marker has its centre there, so ink at this place belongs to the circle itself.
    const double a = std::numbers::pi / 8;
    return {circleX + 4 * std::cos(a), circleY + 4 * std::sin(a)};
}

} // namespace

// Qt Test runs this before each test function and each data row, and skips the test if a check in
// here fails. No test sees what another did to the plan or the view.
void TestPlotFeatures::init() {
    m_points = partPoints();
    m_inspection = std::make_unique<Inspection>();
    m_inspection->setPoints(&m_points);
    // The indices count from 0, so 0 to 4 are the line's five points and 5 to 12 the circle's
    // eight. The order of the two calls makes the line feature 0 and the circle feature 1, the
    // numbers used throughout the tests.
    QVERIFY(m_inspection->addFromPoints(FeatureKind::Line, {0, 1, 2, 3, 4}).ok());
    QVERIFY(m_inspection->addFromPoints(FeatureKind::Circle, {5, 6, 7, 8, 9, 10, 11, 12}).ok());
    m_view = std::make_unique<PlotView>();
    m_view->resize(700, 400);
    // The points carry only X and Y, but three axes are needed for X-Z to be offered as another
    // plane.
    m_view->setAxisCount(3);
    m_view->setPoints(&m_points);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestPlotFeatures::cleanup() {
    // The view goes first, as it holds a plain pointer to the inspection.
    m_view.reset();
    m_inspection.reset();
}

QString TestPlotFeatures::svgText() {
    const QString path = m_dir.filePath(QStringLiteral("plot.svg"));
    if (!m_view->saveImage(path))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TestPlotFeatures::lineAndCircleDrawnOverThePoints() {
    const QImage before = m_view->grab().toImage();
    // Without this the checks below would prove little: the feature colour must be missing here as
    // long as the view has no inspection.
    QVERIFY(!inked(before, at(6.25, 1.5), style.feature, style.background));

    m_view->setInspection(m_inspection.get());
    const QImage image = m_view->grab().toImage();
    // Between the markers, where only the fitted forms are drawn.
    QVERIFY(inked(image, at(6.25, 1.5), style.feature, style.background));
    QVERIFY(inked(image, at(1.25, 1.5), style.feature, style.background));
    QVERIFY(!inked(image, at(-1, 1.5), style.feature, style.background)); // not beyond its points
    QVERIFY(inked(image, m_view->viewport().toPixel(onCircle()).toPoint(), style.feature,
                  style.background));
    // The value (19, 7.5) is about 2.7 from the centre, well inside the radius of 4: the circle is
    // an outline and is not filled.
    QVERIFY(!inked(image, at(circleX - 1, circleY + 2.5), style.feature, style.background));
}

void TestPlotFeatures::refusedFeatureDrawsNothing() {
    m_inspection->setPlan({}); // no feature
    // These three points, (30, 0), (31, 1) and (32, 2), lie on one straight line, so no circle
    // passes through them. Adding the feature still succeeds; only its result is refused.
    const Result<qsizetype> added = m_inspection->addFromPoints(FeatureKind::Circle, {13, 14, 15});
    QVERIFY(added.ok());
    QCOMPARE(m_inspection->result(added.value()).state, FeatureState::Refused);
    const QImage before = m_view->grab().toImage();
    m_view->setInspection(m_inspection.get());
    // Compares the whole picture, so that neither a form nor a name nor a note may appear for the
    // refused feature.
    QCOMPARE(m_view->grab().toImage(), before);
    QCOMPARE(m_view->residualFactor(), std::nullopt);
}

void TestPlotFeatures::outOfToleranceInTheVerdictsColour() {
    m_view->setInspection(m_inspection.get());
    const QPoint rim = m_view->viewport().toPixel(onCircle()).toPoint();
    m_inspection->setTolerance(1, Quantity::Diameter, Tolerance{8, 0.01, -0.01});
    // No signal is connected in this test, so the view is told by hand that feature 1 has changed.
    m_view->featureChanged(1);
    QVERIFY(inked(m_view->grab().toImage(), rim, style.feature, style.background));

    // The fitted diameter is about 8. The tolerance before reached from 7.99 to 8.01 and held it;
    // this one reaches from 8.09 to 8.11 and does not.
    m_inspection->setTolerance(1, Quantity::Diameter, Tolerance{8.1, 0.01, -0.01});
    m_view->featureChanged(1);
    const QImage image = m_view->grab().toImage();
    QVERIFY(inked(image, rim, style.featureOut, style.background));
    QVERIFY(!inked(image, rim, style.feature, style.background));
    QVERIFY(
        inked(image, at(6.25, 1.5), style.feature, style.background)); // the line is in tolerance
}

void TestPlotFeatures::selectedFeatureIsThicker() {
    m_view->setInspection(m_inspection.get());
    const int normal = countInked(m_view->grab().toImage(), style.feature, style.background);
    m_view->setSelectedFeature(1);
    const int selected = countInked(m_view->grab().toImage(), style.feature, style.background);
    // Asks for more than a quarter of additional pixels, in whole numbers: 1000 pixels before need
    // at least 1251 now. The numbers are printed if the check fails.
    QVERIFY2(selected > normal * 5 / 4, qPrintable(QString("%1, %2").arg(normal).arg(selected)));
    m_view->setSelectedFeature(std::nullopt);
    // The very same count as at the start: nothing of the thicker drawing may stay behind when the
    // selection is taken back.
    QCOMPARE(countInked(m_view->grab().toImage(), style.feature, style.background), normal);
}

// The residuals are 1 to 2 um: enlarged so that the largest shows as about a
// tenth of the plot area.
void TestPlotFeatures::residualFactorShownInBothLanguages() {
    m_view->setInspection(m_inspection.get());
    const std::optional<double> factor = m_view->residualFactor();
    QVERIFY(factor);
    // Residual times factor times pixels per unit gives the length on the screen. With an area 350
    // pixels high, a tenth is 35, and the length has to lie between about 13.5 and 35.4 pixels.
    const double largest = 0.002 * *factor * m_view->viewport().scaleX();
    const double tenth = 0.1 * m_view->viewport().area().height();
    QVERIFY2(largest <= tenth * 1.01 && largest > tenth / 2.6,
             qPrintable(QString("%1 pixels, a tenth %2").arg(largest).arg(tenth)));
    const QString shown = QString::number(*factor, 'f', 0);
    QVERIFY(svgText().contains("Residuals ×" + shown));
    m_view->setLanguage(Language::German);
    QVERIFY(svgText().contains("Abweichungen ×" + shown));
}

void TestPlotFeatures::exportsContainTheFeatures() {
    m_view->setInspection(m_inspection.get());
    const QString svg = svgText();
    // The angle brackets belong to the SVG markup around a text, so the name must be a whole text
    // of its own and not part of a longer one.
    QVERIFY(svg.contains(">L1<"));
    QVERIFY(svg.contains(">C1<"));
    QVERIFY(svg.contains(style.feature.name(), Qt::CaseInsensitive));

    const QString path = m_dir.filePath("plot.png");
    QVERIFY(m_view->saveImage(path));
    const QImage png(path);
    QVERIFY(inked(png, at(6.25, 1.5), style.feature, style.background));
}

void TestPlotFeatures::clickNearAFeatureChoosesIt_data() {
    QTest::addColumn<QPointF>("value");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("feature"); // -1: none
    QTest::addColumn<int>("point");   // -1: none

    QTest::newRow("on the line") << QPointF(6.25, 1.5) << QPoint(0, 3) << 0 << -1;
    QTest::newRow("on the circle") << onCircle() << QPoint(1, 2) << 1 << -1;
    // Point 2 lies on the line as well, so both could answer the click. The marker wins, and the
    // feature must stay silent.
    QTest::newRow("a marker keeps its click") << QPointF(5, 1.502) << QPoint(0, 0) << -1 << 2;
    QTest::newRow("empty space") << QPointF(circleX, circleY) << QPoint(0, 0) << -1 << -1;
}

void TestPlotFeatures::clickNearAFeatureChoosesIt() {
    QFETCH(QPointF, value);
    QFETCH(QPoint, offset);
    QFETCH(int, feature);
    QFETCH(int, point);
    m_view->setInspection(m_inspection.get());
    QSignalSpy features(m_view.get(), &PlotView::featureClicked);
    QSignalSpy points(m_view.get(), &PlotView::pointClicked);
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {},
                      m_view->viewport().toPixel(value).toPoint() + offset);
    // The counts come first because a failed QCOMPARE leaves the function, so first() below is not
    // called on an empty spy.
    QCOMPARE(features.count(), feature < 0 ? 0 : 1);
    QCOMPARE(points.count(), point < 0 ? 0 : 1);
    if (feature >= 0) {
        QCOMPARE(features.first().first().value<qsizetype>(), qsizetype(feature));
        // Nothing is connected to the signal but the spy, so the view has made the selection by
        // itself.
        QCOMPARE(m_view->selectedFeature(), std::optional<qsizetype>(feature));
    }
    if (point >= 0)
        QCOMPARE(points.first().first().toInt(), point);
}

void TestPlotFeatures::anotherPlaneShowsNoFeatures() {
    m_view->setInspection(m_inspection.get());
    QVERIFY(m_view->setAxisPair({AxisX, AxisZ}));
    QVERIFY(!svgText().contains(">L1<"));
    QVERIFY(svgText().contains("Features of the X-Y plane not shown here"));
    QCOMPARE(m_view->residualFactor(), std::nullopt);
    QSignalSpy features(m_view.get(), &PlotView::featureClicked);
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, at(6.25, 1.5) + QPoint(0, 3));
    QCOMPARE(features.count(), 0);

    // The inspection is not set again: the view keeps it while another plane is shown and draws
    // its features once X-Y is back.
    QVERIFY(m_view->setAxisPair({AxisX, AxisY}));
    QVERIFY(!svgText().contains("plane not shown"));
    QVERIFY(svgText().contains(">L1<"));
}

void TestPlotFeatures::changedFeatureDrawnAsAWhole_data() {
    QTest::addColumn<int>("change");
    QTest::newRow("the selection moves") << 0;
    QTest::newRow("a verdict turns OUT") << 1;
    QTest::newRow("another method") << 2;
    QTest::newRow("a point joins the feature being probed") << 3;
}

// Only the changed feature is drawn again, with whatever it crosses: the
// plot then shows what a plot drawing every feature afresh shows.
void TestPlotFeatures::changedFeatureDrawnAsAWhole() {
    QFETCH(int, change);
    // The distance is built on both other features, so a change to the circle reaches beyond the
    // circle's own drawing.
    QVERIFY(m_inspection->addConstruction(FeatureKind::Distance, {"C1", "L1"}).ok());
    connect(m_inspection.get(), &Inspection::featureChanged, m_view.get(),
            &PlotView::featureChanged);
    connect(m_inspection.get(), &Inspection::featuresReset, m_view.get(),
            &PlotView::featuresChanged);
    m_view->setInspection(m_inspection.get());
    m_view->setSelectedFeature(0);
    if (change == 3) {
        m_inspection->startProbing(FeatureKind::Circle);
        // Within the points' bounds, so that both plots fit them alike.
        for (const char* line : {"10 5", "14 5", "12 7"}) {
            // The order matters: the list grows first, then the inspection takes the point into
            // its feature, and only then is the view told, so that it can draw the new result.
            m_points.append(line);
            m_inspection->pointAppended();
            m_view->pointAdded();
        }
    }
    // Makes the view draw everything once in the state before the change, so that the next picture
    // comes from an update and not from a first drawing.
    const QImage before = m_view->grab().toImage();

    if (change == 0)
        m_view->setSelectedFeature(1);
    else if (change == 1)
        m_inspection->setTolerance(1, Quantity::Diameter, Tolerance{8.1, 0.01, -0.01});
    else if (change == 2)
        QVERIFY(m_inspection->setMethod(1, FitMethod::MinimumCircumscribed).ok());
    else {
        // The three points before lie on a circle about (12, 5) with radius 2. This one is only
        // 1.9 from that centre, so the fit has to move.
        m_points.append("12 3.1");
        m_inspection->pointAppended();
        m_view->pointAdded();
    }
    const QImage after = m_view->grab().toImage();
    QVERIFY(after != before);

    // The reference: same size, axes, list, inspection and selection, but no history of changes. A
    // difference in any of these would show in the comparison below.
    PlotView fresh;
    fresh.resize(m_view->size());
    fresh.setAxisCount(3);
    fresh.setPoints(&m_points);
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    fresh.setInspection(m_inspection.get());
    fresh.setSelectedFeature(m_view->selectedFeature());
    // The plot area: the focus frame around it is the one's alone.
    const QRect area = m_view->viewport().area().toAlignedRect();
    QCOMPARE(after.copy(area), fresh.grab().toImage().copy(area));
}

// A ring where the plan's first part had the point expected next, with the
// feature's name and the point's number. The plot shows the first part's
// points here; the inspection follows the next part's list.
void TestPlotFeatures::nextPointMarked() {
    // A copy, so that emptying m_points below takes nothing from the plot, which now reads this
    // list.
    const PointList firstPart = m_points;
    m_view->setPoints(&firstPart);
    m_view->setInspection(m_inspection.get());
    const QImage before = m_view->grab().toImage();
    QCOMPARE(countInked(before, style.crossHair, style.background), 0);

    // Only the points go; the plan keeps its features and waits for their points again from the
    // first one on.
    m_points.clear();
    m_inspection->listReplaced();
    for (const char* line : {"0.1 1.55", "2.45 1.5"}) {
        m_points.append(line);
        m_inspection->pointAppended();
    }
    const std::optional<Inspection::ExpectedPoint> next = m_inspection->nextPoint();
    QVERIFY(next && next->place);
    // Numbers count from 1: two points have been taken, so the third of the line's five is next,
    // shown below as "L1 3/5".
    QCOMPARE(next->number, qsizetype(3));
    // An edge tells nothing of how the part lies: where the first part had it.
    QCOMPARE(*next->place, (Vec2{5, 1.502}));
    // The view has not been told of the new points, so it is asked to paint again by hand.
    m_view->update();
    const QImage image = m_view->grab().toImage();
    const QPointF place = m_view->viewport().toPixel(QPointF(next->place->x, next->place->y));
    // Looks at the ring's right edge, twice newestRadius from the place, and not at its middle,
    // where the first part's own marker lies.
    QVERIFY(inked(image, (place + QPointF(2 * newestRadius, 0)).toPoint(), style.crossHair,
                  style.background));
    QVERIFY(svgText().contains(">L1 3/5<"));
}

QTEST_MAIN(TestPlotFeatures)
#include "tst_plotfeatures.moc"
