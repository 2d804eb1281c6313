/*
 * Checks the drawing of measured features by building results by hand, painting them into a small
 * white image and looking for ink at chosen pixels. The hit test, the choice of the whisker factor
 * and the list of whisker lines are called directly, without painting. Painting and checking go
 * through the same viewport, which is set up afresh before each test, so a position given in
 * millimetres is looked up where it was drawn. The overlay entries only point at their results, so
 * a result has to live as long as the entries that use it.
 */
#include "gui/plot/featureoverlay.h"
#include "inkedpixels.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

// Lets whiskerFactor_data() use an optional as a column, so that a row can expect no factor at
// all.
Q_DECLARE_METATYPE(std::optional<double>)

// The features drawn over the points, painted into an image and read back.
class TestFeatureOverlay : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before every test function and again before every data row, so no test
    // sees a viewport changed by another.
    void init();
    void lineOverTheExtentOfItsPoints();
    void circleWithWhiskersAndZone();
    void pointDistanceAndAngle();
    void withoutValuesNothingIsDrawn_data();
    void withoutValuesNothingIsDrawn();
    void outOfToleranceInTheVerdictsColour();
    void selectedIsThicker();
    void whiskerFactor_data();
    void whiskerFactor();
    void clickNearADrawingFindsItsFeature_data();
    void clickNearADrawingFindsItsFeature();
    void crowdedWhiskersKeepTheLongest();

  private:
    // An empty factor draws the features without whiskers and zone.
    QImage paint(const std::vector<OverlayFeature>& features, std::optional<double> factor = {});
    QPoint at(Vec2 v) const { return m_viewport.toPixel(QPointF(v.x, v.y)).toPoint(); }

    PlotViewport m_viewport;
};

namespace {

const PlotStyle style = PlotStyle::of(QPalette(), QFont());

// Only pure white counts as blank, so a pixel faintly tinted by smoothing already counts as inked.
int countBlank(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == Qt::white;
    return count;
}

// A line along y = 5 fitted to points from x = 2 to x = 8.
FeatureResult lineResult() {
    // The extent runs along the direction from the line's own point: 5 - 3 = 2 and 5 + 3 = 8. The
    // residuals stand in the order of the fitted points.
    FeatureResult r;
    r.state = FeatureState::Measured;
    r.line = LineFit{{5, 5}, {1, 0}, 0.002};
    r.lineFrom = -3;
    r.lineTo = 3;
    r.fitted = {{2, 5}, {5, 5}, {8, 5}};
    r.residuals = {0.001, -0.001, 0.0005};
    return r;
}

// A circle of radius 3 about (5, 5), probed at four points.
FeatureResult circleResult() {
    // The values agree with each other: the residuals reach from -0.002 to 0.002, which gives the
    // radii 3.002 and 2.998 and their difference 0.004.
    FeatureResult r;
    r.state = FeatureState::Measured;
    r.circle = CircleFit{{5, 5}, 3, 3.002, 2.998, 0.004};
    r.fitted = {{8, 5}, {5, 8}, {2, 5}, {5, 2}};
    r.residuals = {0.002, -0.002, 0.001, 0};
    return r;
}

} // namespace

// Ten millimetres fill 176 of the 200 pixels, which leaves 12 at each side and makes 17.6 pixels
// per millimetre. The pixel distances expected in the tests rest on this scale.
void TestFeatureOverlay::init() {
    m_viewport = PlotViewport();
    m_viewport.setArea(QRectF(0, 0, 200, 200));
    ValueBounds bounds;
    bounds.include(0, 0);
    bounds.include(10, 10);
    m_viewport.fit(bounds);
}

QImage TestFeatureOverlay::paint(const std::vector<OverlayFeature>& features,
                                 std::optional<double> factor) {
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawFeatures(painter, m_viewport, features, factor, style);
    return image;
}

void TestFeatureOverlay::lineOverTheExtentOfItsPoints() {
    const FeatureResult r = lineResult();
    const QImage image = paint({{"L1", &r}});
    QVERIFY(inked(image, at({2, 5}), style.feature, Qt::white));
    QVERIFY(inked(image, at({5, 5}), style.feature, Qt::white));
    QVERIFY(inked(image, at({8, 5}), style.feature, Qt::white));
    // Not beyond its points.
    QVERIFY(!inked(image, at({1, 5}), style.feature, Qt::white));
    // This is 1.5 mm or 26 pixels past the end, clear of the line's own width.
    QVERIFY(!inked(image, at({9.5, 5}), style.feature, Qt::white));
    // The name below its end.
    QVERIFY(countInked(image.copy(QRect(at({8, 5}) + QPoint(3, 3), QSize(30, 14))), style.feature,
                       Qt::white) > 0);
}

void TestFeatureOverlay::circleWithWhiskersAndZone() {
    const FeatureResult r = circleResult();
    OverlayFeature f{"C1", &r};
    f.zone = true;
    // Enlarged 1000 times the residual of 0.002 at (8, 5) reaches 2 outwards.
    const QImage image = paint({f}, 1000.0);
    QVERIFY(inked(image, at({5, 8}), style.feature, Qt::white)); // the circle
    QVERIFY(inked(image, at({2, 5}), style.feature, Qt::white));
    QVERIFY(inked(image, at({9.5, 5}), style.feature, Qt::white)); // the whisker outwards
    // The residual of -0.002 at (5, 8) becomes 2 mm towards the centre, so the whisker ends at (5,
    // 6) and passes through this place.
    QVERIFY(inked(image, at({5, 6.5}), style.feature, Qt::white)); // inwards from (5, 8)
    // The zone's outer circle at 3 + 2 (dashed: somewhere along its top quarter).
    bool outer = false;
    for (int a = 0; a < 90 && !outer; a += 3) {
        const double t = a * M_PI / 180;
        outer =
            inked(image, at({5 + 5 * std::cos(t), 5 + 5 * std::sin(t)}), style.feature, Qt::white);
    }
    QVERIFY(outer);

    // Without a factor no whiskers and no zone.
    const QImage plain = paint({f});
    QVERIFY(!inked(plain, at({9.5, 5}), style.feature, Qt::white));
    // The circle itself has to stay, or the check above would also pass on an empty image.
    QVERIFY(inked(plain, at({8, 5}), style.feature, Qt::white));
}

// Pixel rows count downwards, so a negative second offset lies above the place it is added to.
// Offsets are in pixels because crosses, arrowheads and the arc are looked for at fixed distances
// on the screen.
void TestFeatureOverlay::pointDistanceAndAngle() {
    FeatureResult point;
    point.state = FeatureState::Measured;
    point.point = Vec2{2, 8};
    FeatureResult distance;
    distance.state = FeatureState::Measured;
    distance.dimension = DimensionLine{{2, 2}, {8, 2}};
    FeatureResult angle;
    angle.state = FeatureState::Measured;
    angle.angle = AngleMark{{5, 5}, {1, 0}, {0, 1}};
    const QImage image = paint({{"P1", &point}, {"D1", &distance}, {"A1", &angle}});
    // The cross's arms.
    QVERIFY(inked(image, at({2, 8}) + QPoint(4, 4), style.feature, Qt::white));
    QVERIFY(inked(image, at({2, 8}) + QPoint(-4, 4), style.feature, Qt::white));
    // The dimension line with an arrowhead at each end.
    QVERIFY(inked(image, at({5, 2}), style.feature, Qt::white));
    QVERIFY(inked(image, at({2, 2}) + QPoint(6, 2), style.feature, Qt::white));
    QVERIFY(inked(image, at({8, 2}) + QPoint(-6, -2), style.feature, Qt::white));
    // The arc from the first direction to the second, 30 pixels about the vertex.
    const QPoint vertex = at({5, 5});
    // 30 pixels at 45 degrees are 21 across and 21 up, the middle of the arc from (1, 0) to (0,
    // 1).
    QVERIFY(inked(image, vertex + QPoint(21, -21), style.feature, Qt::white));
    QVERIFY(!inked(image, vertex + QPoint(-21, 21), style.feature, Qt::white));

    // Lines have no sense: from the first to the second downwards is the
    // same angle of 90 degrees, not 270.
    angle.angle = AngleMark{{5, 5}, {1, 0}, {0, -1}};
    // The entry points at the changed result. Turned round, (0, -1) is the line (0, 1), so the arc
    // is expected in the upper right quarter as before.
    const QImage down = paint({{"A1", &angle}});
    QVERIFY(inked(down, vertex + QPoint(21, -21), style.feature, Qt::white));
    QVERIFY(!inked(down, vertex + QPoint(21, 21), style.feature, Qt::white));
    QVERIFY(!inked(down, vertex + QPoint(-21, 21), style.feature, Qt::white));
}

void TestFeatureOverlay::withoutValuesNothingIsDrawn_data() {
    // The state travels as an int and is cast back in the test, so the enum needs no registration
    // as a column type.
    QTest::addColumn<int>("state");
    QTest::newRow("refused") << int(FeatureState::Refused);
    QTest::newRow("waiting") << int(FeatureState::Waiting);
}

// A refused or waiting feature's geometry (left from an earlier result) is not drawn.
void TestFeatureOverlay::withoutValuesNothingIsDrawn() {
    // The circle's values are left in place, so only the state can keep it from being drawn,
    // scaled or hit. The second entry has no result at all and has to be passed over too. The
    // click is placed right on the rim, where a measured circle would be found.
    QFETCH(int, state);
    FeatureResult r = circleResult();
    r.state = FeatureState(state);
    r.refusal = Refusal::PointsOnOneLine;
    const std::vector<OverlayFeature> features{{"C1", &r}, {"none", nullptr}};
    QCOMPARE(countBlank(paint(features, 1000.0)), 200 * 200);
    QCOMPARE(residualFactor(features, m_viewport), std::nullopt);
    QCOMPARE(featureNear(features, m_viewport, at({8, 5}), 6), std::nullopt);
}

// No pixel may keep the normal colour, so the name has to change with the line.
void TestFeatureOverlay::outOfToleranceInTheVerdictsColour() {
    const FeatureResult r = lineResult();
    OverlayFeature f{"L1", &r};
    f.out = true;
    const QImage image = paint({f});
    QVERIFY(inked(image, at({5, 5}), style.featureOut, Qt::white));
    QCOMPARE(countInked(image, style.feature, Qt::white), 0);
}

// The name is left empty because its ink would count in both images and blur the comparison. The
// counts are of blank pixels, so the ink is 40000 less the count: 1000 inked pixels would have to
// grow to more than 1300.
void TestFeatureOverlay::selectedIsThicker() {
    const FeatureResult r = circleResult();
    OverlayFeature f{"", &r};
    const int normal = countBlank(paint({f}));
    f.selected = true;
    const int selected = countBlank(paint({f}));
    QVERIFY2(
        200 * 200 - selected > (200 * 200 - normal) * 13 / 10,
        qPrintable(QString("%1 inked, selected %2").arg(40000 - normal).arg(40000 - selected)));
}

void TestFeatureOverlay::whiskerFactor_data() {
    QTest::addColumn<double>("largest");
    QTest::addColumn<std::optional<double>>("factor");

    // The area's smaller side is 200 pixels: the largest whisker is to be
    // about 20 pixels long; the factor is the 1, 2 or 5 at or below that.
    const double scale = 17.6; // pixels per millimetre: 10 mm in 200 - 2 * 12
    QTest::newRow("1 um") << 0.001 << std::optional(1000.0);   // wanted 1136
    QTest::newRow("4 um") << 0.004 << std::optional(200.0);    // 284
    QTest::newRow("1.5 um") << 0.0015 << std::optional(500.0); // 757
    // The wanted factor comes out at 50 itself, and rounding must not push it down to 20.
    QTest::newRow("exactly a step") << 20 / (scale * 50) << std::optional(50.0);
    // 20 pixels would want a factor of 0.23, but residuals are not drawn smaller than they are.
    QTest::newRow("large: never below 1") << 5.0 << std::optional(1.0);
    // With all residuals zero there is nothing to enlarge, and no factor is given instead of a
    // division by zero.
    QTest::newRow("none") << 0.0 << std::optional<double>();
}

// The largest residual is negative and stands beside one of half its size, so the factor has to go
// by magnitude. The circle's zeros must not disturb it.
void TestFeatureOverlay::whiskerFactor() {
    QFETCH(double, largest);
    QFETCH(std::optional<double>, factor);
    // The factors expected in the rows are worked out for this scale.
    QCOMPARE(m_viewport.scaleX(), 17.6);
    FeatureResult line = lineResult();
    line.residuals = {largest / 2, -largest, 0};
    FeatureResult circle = circleResult();
    circle.residuals = {0, 0, 0, 0};
    // A point's scatter is drawn as no whisker and sets no factor.
    FeatureResult point;
    // If its residuals of 1 mm counted, the factor would fall to 1 in every row.
    point.state = FeatureState::Measured;
    point.point = Vec2{5, 5};
    point.fitted = {{4, 5}, {6, 5}};
    point.residuals = {1, 1};
    const std::optional<double> found = residualFactor(
        std::vector<OverlayFeature>{{"L1", &line}, {"C1", &circle}, {"P1", &point}}, m_viewport);
    // Compared first, since a mismatch ends the test before an empty optional is read.
    QCOMPARE(found.has_value(), factor.has_value());
    if (factor)
        QCOMPARE(*found, *factor);
}

void TestFeatureOverlay::clickNearADrawingFindsItsFeature_data() {
    QTest::addColumn<QPointF>("value");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("feature"); // -1: none

    QTest::newRow("on the line") << QPointF(6, 5) << QPoint(0, 3) << 0;
    // 0.8 mm are 14 pixels, more than the reach of 6, both from the line's end and from the
    // circle's rim, which meet at (8, 5).
    QTest::newRow("beyond the line's end") << QPointF(8.8, 5) << QPoint(0, 0) << -1;
    QTest::newRow("on the circle's rim") << QPointF(5, 8) << QPoint(2, -3) << 1;
    // 26 pixels from the rim and from the line: the circle's inside does not belong to it.
    QTest::newRow("inside the circle") << QPointF(5, 6.5) << QPoint(0, 0) << -1;
    QTest::newRow("the point's cross") << QPointF(1, 9) << QPoint(-2, 2) << 2;
    QTest::newRow("the dimension line") << QPointF(5, 0.5) << QPoint(0, 2) << 3;
    QTest::newRow("far from all") << QPointF(9.5, 9.5) << QPoint(0, 0) << -1;
}

void TestFeatureOverlay::clickNearADrawingFindsItsFeature() {
    QFETCH(QPointF, value);
    QFETCH(QPoint, offset);
    QFETCH(int, feature);
    const FeatureResult line = lineResult();
    const FeatureResult circle = circleResult();
    FeatureResult point;
    point.state = FeatureState::Measured;
    point.point = Vec2{1, 9};
    FeatureResult distance;
    // An open feature can be clicked like a measured one, unlike a refused or waiting one.
    distance.state = FeatureState::Open;
    distance.dimension = DimensionLine{{1, 0.5}, {9, 0.5}};
    // The order fixes the numbers in the rows: 0 for L1 up to 3 for D1.
    const std::vector<OverlayFeature> features{
        {"L1", &line}, {"C1", &circle}, {"P1", &point}, {"D1", &distance}};
    // Added after the conversion, so the offset counts in pixels whatever the scale.
    const QPointF pixel = m_viewport.toPixel(value) + offset;
    const std::optional<qsizetype> found = featureNear(features, m_viewport, pixel, 6);
    QCOMPARE(found.value_or(-1), qsizetype(feature));
}

// A thousand points round a circle a few pixels across: of the whiskers
// whose points fall into one pixel only the longest outward and inward ones
// are drawn, and the longest of all are among them.
void TestFeatureOverlay::crowdedWhiskersKeepTheLongest() {
    FeatureResult r;
    r.state = FeatureState::Measured;
    r.circle = CircleFit{{5, 5}, 0.2, 0.2, 0.2, 0};
    for (int i = 0; i < 1000; ++i) {
        const double a = 2 * std::numbers::pi * i / 1000;
        r.fitted.push_back({5 + 0.2 * std::cos(a), 5 + 0.2 * std::sin(a)});
        // The residuals repeat -0.001, 0 and 0.001 but for one long whisker outwards at 500 and a
        // longer one inwards at 700, far enough round the circle to fall into different pixels.
        r.residuals.push_back(i == 500 ? 0.003 : i == 700 ? -0.004 : (i % 3 - 1) * 0.001);
    }
    const double factor = 100;
    const QList<QLineF> whiskers = whiskerLines(r, m_viewport, factor);
    // The radius is 3.5 pixels and the circumference 22.1, so at most 2 * (23 + 8) = 62 of the
    // 1000 whiskers may remain: two for each pixel, with 8 pixels to spare for the rounding along
    // the rim.
    const double circumference = 2 * std::numbers::pi * 0.2 * m_viewport.scaleX();
    QVERIFY2(whiskers.size() <= 2 * (std::ceil(circumference) + 8),
             qPrintable(QString::number(whiskers.size())));
    qreal longest = 0;
    for (const QLineF& whisker : whiskers)
        longest = std::max(longest, whisker.length());
    // 0.004 * 100 * 17.6 = 7.04 pixels.
    QCOMPARE(longest, 0.004 * factor * m_viewport.scaleX());
    // A whisker starts at its fitted point. Length and start are both compared, so another point's
    // whisker of the same length does not pass for this one.
    const auto has = [&](int i) {
        return std::any_of(whiskers.begin(), whiskers.end(), [&](const QLineF& w) {
            return std::abs(w.length() - std::abs(r.residuals[i]) * factor * m_viewport.scaleX()) <
                       1e-9 &&
                   w.p1() == m_viewport.toPixel(QPointF(r.fitted[i].x, r.fitted[i].y));
        });
    };
    QVERIFY(has(500));
    QVERIFY(has(700));
}

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(TestFeatureOverlay)
#include "tst_featureoverlay.moc"
