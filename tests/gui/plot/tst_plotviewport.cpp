/*
 * Checks the plot's arithmetic with plain numbers and no window. Each viewport test builds its own
 * PlotViewport, gives it a pixel area, fits it to some points and then reads the result back
 * through the scales and the two conversions between values and pixels. The functions for step
 * widths, ticks and labels are called directly, with one table row per case. Nothing is shared
 * between the tests, so rows can be added or reordered freely.
 */
#include "gui/plot/plotticks.h"
#include "gui/plot/plotviewport.h"

#include <QTest>

#include <cmath>

// The mapping from values to pixels, and the round values along the axes.
class TestPlotViewport : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test pairs slots by name: it runs the _data slot first and then calls the slot without
    // that suffix once per row. Rename both together, or the test loses its rows.
    void squareStaysSquare_data();
    void squareStaysSquare();
    void fitShowsAllPoints_data();
    void fitShowsAllPoints();
    void pointNumbersScaleApart();
    void zoomKeepsTheValueUnderThePixel_data();
    void zoomKeepsTheValueUnderThePixel();
    void panMovesThePicture();
    void niceStep_data();
    void niceStep();
    void axisTicks_data();
    void axisTicks();
    void tickLabel_data();
    void tickLabel();
};

namespace {

ValueBounds boundsOf(std::initializer_list<QPointF> points) {
    ValueBounds bounds;
    for (const QPointF p : points)
        bounds.include(p.x(), p.y());
    return bounds;
}

qreal length(QPointF v) {
    return std::hypot(v.x(), v.y());
}

} // namespace

void TestPlotViewport::squareStaysSquare_data() {
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<QPointF>("low");
    QTest::addColumn<QPointF>("high");

    QTest::newRow("wide area, wide points")
        << QRectF(50, 10, 900, 200) << QPointF(-5, 0) << QPointF(95, 3);
    QTest::newRow("tall area, wide points")
        << QRectF(0, 0, 150, 700) << QPointF(0, 0) << QPointF(40, 1);
    QTest::newRow("square area, tall points")
        << QRectF(0, 0, 300, 300) << QPointF(10, -100) << QPointF(10.5, 250);
    // The span is only 0.25 on both axes at coordinates around 12000, so a mapping that loses
    // digits in the subtraction shows up here.
    QTest::newRow("large values") << QRectF(20, 20, 640, 480) << QPointF(12000.125, -8000.5)
                                  << QPointF(12000.375, -8000.25);
}

void TestPlotViewport::squareStaysSquare() {
    QFETCH(QRectF, area);
    QFETCH(QPointF, low);
    QFETCH(QPointF, high);
    PlotViewport viewport;
    viewport.setArea(area);
    viewport.fit(boundsOf({low, high}));

    // The unit square at the first point: its sides are equally long and at right angles.
    const QPointF origin = viewport.toPixel(low);
    const QPointF right = viewport.toPixel(low + QPointF(1, 0)) - origin;
    const QPointF up = viewport.toPixel(low + QPointF(0, 1)) - origin;
    // QCOMPARE on doubles is relative to the smaller operand, so against 0.0 it passes for an
    // exact zero only: a step in x must leave the pixel's y wholly unchanged.
    QCOMPARE(right.y(), 0.0);
    QCOMPARE(up.x(), 0.0);
    QVERIFY(right.x() > 0);
    QVERIFY(up.y() < 0); // values grow upwards
    QCOMPARE(length(up), length(right));
    QCOMPARE(viewport.scaleX(), viewport.scaleY());
}

void TestPlotViewport::fitShowsAllPoints_data() {
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<qreal>("spanX"); // the span shown at least, in values
    QTest::addColumn<qreal>("spanY");

    QTest::newRow("spread") << QList<QPointF>{{-20, 5}, {80, 30}, {10, -15}} << 100.0 << 45.0;
    QTest::newRow("single point") << QList<QPointF>{{123.456, -7.5}} << 1.0 << 1.0;
    // This row also reaches the size check at the end of the test, with an assumed span of 1 by 1:
    // the 276 usable pixels of height then demand a scale of 276.
    QTest::newRow("all points equal") << QList<QPointF>{{2, 2}, {2, 2}, {2, 2}} << 1.0 << 1.0;
    QTest::newRow("horizontal line") << QList<QPointF>{{0, 4}, {50, 4}} << 50.0 << 0.0;
    QTest::newRow("vertical line") << QList<QPointF>{{-3, 0}, {-3, 0.002}} << 0.0 << 0.002;
    QTest::newRow("no points") << QList<QPointF>{} << 10.0 << 10.0;
    // Both x values exceed the 1e100 limit below, so no position is checked, and the zero spans
    // skip the size check. What counts is that the scale stays finite, positive and equal on both
    // axes.
    QTest::newRow("huge values") << QList<QPointF>{{-1e300, 0}, {1e300, 1}} << 0.0 << 0.0;
}

void TestPlotViewport::fitShowsAllPoints() {
    QFETCH(QList<QPointF>, points);
    QFETCH(qreal, spanX);
    QFETCH(qreal, spanY);
    const QRectF area(40, 10, 500, 300);
    PlotViewport viewport;
    viewport.setArea(area);
    ValueBounds bounds;
    for (const QPointF p : points)
        bounds.include(p.x(), p.y());
    viewport.fit(bounds);

    QVERIFY(std::isfinite(viewport.scaleX()) && viewport.scaleX() > 0);
    QCOMPARE(viewport.scaleX(), viewport.scaleY());
    // The area inside the margin, widened by 0.01 pixel on each side so that a point lying right
    // on the margin does not fail through rounding.
    const QRectF inner =
        area.adjusted(PlotViewport::fitMargin - 0.01, PlotViewport::fitMargin - 0.01,
                      0.01 - PlotViewport::fitMargin, 0.01 - PlotViewport::fitMargin);
    for (const QPointF p : points)
        if (std::abs(p.x()) < 1e100)
            QVERIFY2(inner.contains(viewport.toPixel(p)), "a point outside the fitted area");
    // Pixels grow downwards and values upwards, so the lowest values are at the bottom left, pixel
    // (40, 310), and the highest at the top right, (540, 10).
    const QPointF shownLow = viewport.toValue(area.bottomLeft());
    const QPointF shownHigh = viewport.toValue(area.topRight());
    QVERIFY(shownHigh.x() - shownLow.x() >= spanX);
    QVERIFY(shownHigh.y() - shownLow.y() >= spanY);
    // Fitting is as large as the area allows: one side of the points reaches the margin.
    if (spanX > 0 && spanY > 0 && points.size() > 1) {
        // The 24 is the margin of both sides together and has to follow fitMargin. In the row
        // "spread" the width allows 476 / 100 = 4.76 pixels per value and the height 276 / 45 =
        // 6.13. The smaller scale wins, so used is the larger of 1.0 and 0.78.
        const qreal used = std::max(spanX * viewport.scaleX() / (area.width() - 24),
                                    spanY * viewport.scaleY() / (area.height() - 24));
        QCOMPARE(used, 1.0);
    }
}

void TestPlotViewport::pointNumbersScaleApart() {
    PlotViewport viewport;
    viewport.setArea(QRectF(0, 0, 624, 224));
    // With equal scales both axes would get 0.6, and the values from -0.5 to 0.5 would share less
    // than one pixel of height.
    viewport.setEqualScale(false);
    viewport.fit(boundsOf({{1, -0.5}, {1001, 0.5}}));
    QCOMPARE(viewport.scaleX(), 0.6); // 600 pixels for 1000 numbers
    // The height without its margins, 224 - 24 = 200 pixels, for a span of 1.
    QCOMPARE(viewport.scaleY(), 200.0);
}

void TestPlotViewport::zoomKeepsTheValueUnderThePixel_data() {
    QTest::addColumn<QPointF>("pixel");
    QTest::addColumn<double>("factor");

    QTest::newRow("in, at the centre") << QPointF(290, 160) << 1.25;
    QTest::newRow("in, near a corner") << QPointF(45, 300) << 1.25;
    QTest::newRow("out, off centre") << QPointF(400, 30) << 0.8;
    QTest::newRow("far in") << QPointF(100, 100) << 1e6;
    // Where the scale meets a limit, the picture must be shifted by the scale really reached and
    // not by the factor asked for, or the value would leave its pixel.
    QTest::newRow("beyond the largest scale") << QPointF(333, 222) << 1e30;
    QTest::newRow("beyond the smallest scale") << QPointF(333, 222) << 1e-30;
}

void TestPlotViewport::zoomKeepsTheValueUnderThePixel() {
    QFETCH(QPointF, pixel);
    QFETCH(double, factor);
    PlotViewport viewport;
    viewport.setArea(QRectF(40, 10, 500, 300));
    viewport.fit(boundsOf({{-20, 5}, {80, 30}}));
    const double scale = viewport.scaleX();
    const QPointF value = viewport.toValue(pixel);

    viewport.zoomAbout(pixel, factor);
    QVERIFY2(length(viewport.toPixel(value) - pixel) < 0.5, "the value left its pixel");
    QCOMPARE(viewport.scaleX(), viewport.scaleY());
    QVERIFY(std::isfinite(viewport.scaleX()) && viewport.scaleX() > 0);
    // Compares two truth values: the scale must rise exactly when the factor is above 1. The fit
    // starts at 4.76, so 1.25 leads to 5.95.
    QCOMPARE(factor > 1, viewport.scaleX() > scale);
}

void TestPlotViewport::panMovesThePicture() {
    PlotViewport viewport;
    viewport.setArea(QRectF(40, 10, 500, 300));
    viewport.fit(boundsOf({{-20, 5}, {80, 30}}));
    const QPointF value(12.5, 17.25);
    const QPointF before = viewport.toPixel(value);
    viewport.pan(QPointF(37, -11));
    // The offset is in pixels, not in values: 37 to the right and 11 up, whatever the scale.
    QCOMPARE(viewport.toPixel(value), before + QPointF(37, -11));
}

void TestPlotViewport::niceStep_data() {
    QTest::addColumn<double>("least");
    QTest::addColumn<double>("step");

    // The result is the smallest of 1, 2 or 5 times a power of ten that is not below least: 0.0031
    // is 3.1 * 0.001 and becomes 5 * 0.001. A value that is already round must stay as it is.
    QTest::newRow("1") << 1.0 << 1.0;
    QTest::newRow("1.01 to 2") << 1.01 << 2.0;
    QTest::newRow("2") << 2.0 << 2.0;
    QTest::newRow("3 to 5") << 3.0 << 5.0;
    QTest::newRow("7 to 10") << 7.0 << 10.0;
    QTest::newRow("0.2 exactly") << 0.2 << 0.2;
    QTest::newRow("0.0031 to 0.005") << 0.0031 << 0.005;
    QTest::newRow("4200 to 5000") << 4200.0 << 5000.0;
    // Zero and infinity have no decimal exponent to work from, hence a fixed step.
    QTest::newRow("zero falls back to 1") << 0.0 << 1.0;
    QTest::newRow("infinity falls back to 1") << qInf() << 1.0;
}

void TestPlotViewport::niceStep() {
    QFETCH(double, least);
    QFETCH(double, step);
    // The leading colons are needed: inside the class the plain name means the test slot, which
    // takes no arguments.
    QCOMPARE(::niceStep(least), step);
}

void TestPlotViewport::axisTicks_data() {
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("step");
    QTest::addColumn<QList<double>>("values");

    QTest::newRow("across zero") << -1.3 << 1.1 << 0.5 << QList<double>{-1, -0.5, 0, 0.5, 1};
    QTest::newRow("ends on ticks") << 10.0 << 30.0 << 10.0 << QList<double>{10, 20, 30};
    QTest::newRow("none inside") << 0.1 << 0.4 << 0.5 << QList<double>{};
    // In doubles 3 * 0.1 is 0.30000000000000004, just above the upper end of 0.3, and this tick
    // must still appear.
    QTest::newRow("no drift") << 0.0 << 0.3 << 0.1
                              << QList<double>{0, 0.1, 0.2, 0.30000000000000004};
    // A billion ticks are refused as a whole: the list is empty, not cut short.
    QTest::newRow("too many") << 0.0 << 1e9 << 1.0 << QList<double>{};
    // Neighbouring doubles near 1e22 are 2097152 apart, so adding 1e-3 changes nothing and a loop
    // that adds the step would never end.
    QTest::newRow("beyond a double's resolution") << 1e22 << 1e22 + 1e7 << 1e-3 << QList<double>{};
}

void TestPlotViewport::axisTicks() {
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, step);
    QFETCH(QList<double>, values);
    QCOMPARE(::axisTicks(low, high, step).values, values);
}

void TestPlotViewport::tickLabel_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("label");

    // The step sets the number of decimals, not the value: 10 gives none, 0.5 one, 0.05 two and
    // 0.005 three.
    QTest::newRow("whole") << 20.0 << 10.0 << QStringLiteral("20");
    QTest::newRow("one decimal") << -1.5 << 0.5 << QStringLiteral("-1.5");
    QTest::newRow("decimal point in any language") << 0.25 << 0.05 << QStringLiteral("0.25");
    QTest::newRow("three decimals") << 12000.125 << 0.005 << QStringLiteral("12000.125");
    // A double keeps the sign of zero, and plain formatting would print it as "-0.0".
    QTest::newRow("no negative zero") << -0.0 << 0.1 << QStringLiteral("0.0");
}

void TestPlotViewport::tickLabel() {
    QFETCH(double, value);
    QFETCH(double, step);
    QFETCH(QString, label);
    QCOMPARE(::tickLabel(value, step), label);
}

// Runs with a QCoreApplication only, so no display is needed; a test that creates widgets could
// not live here.
QTEST_GUILESS_MAIN(TestPlotViewport)
#include "tst_plotviewport.moc"
