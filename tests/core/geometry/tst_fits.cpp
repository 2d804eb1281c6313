/*
 * Runs the line and circle fits on stored reference sets and on point sets built in place, and
 * checks position, direction, radius and form, or the reason for a refusal. Each test takes its
 * rows from the function of the same name ending in _data; a row carries points, a method, an
 * angle, or the path and index of a reference fit that the test then reads again. Helpers in the
 * unnamed namespace build arcs, turn names from the reference files into enum values and compare
 * within fixed bounds. A fit comes back as a Result that holds either the fitted feature or a
 * refusal.
 */
#include "core/geometry/fit.h"
#include "referenceset.h"

#include <QDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

// Qt Test stores each table cell by its metatype, so the project's own types must be declared here
// before addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(FitMethod)
Q_DECLARE_METATYPE(Refusal)
Q_DECLARE_METATYPE(std::vector<Vec2>)
Q_DECLARE_METATYPE(Vec2)

// Lines and circles fitted to points, against fits computed at 50 digits.
class TestFits : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test pairs the slots by name: it calls the _data slot first, then runs the test once for
    // each row. Renaming one of a pair without the other breaks the link.
    void matchesReference_data();
    void matchesReference();
    void lineRefusals_data();
    void lineRefusals();
    void circleRefusals_data();
    void circleRefusals();
    void directionFollowsTheTake_data();
    void directionFollowsTheTake();
    void angleRange_data();
    void angleRange();
    void arcsDecidedOnTheResult_data();
    void arcsDecidedOnTheResult();
    void pointsOnACircle_data();
    void pointsOnACircle();
    void largeSets_data();
    void largeSets();
};

namespace {

// Coordinates here reach several thousand mm, where neighbouring doubles lie about 1e-12 apart, so
// this bound leaves roughly a thousand such steps for rounding.
constexpr double positionBound = 1e-9;   // mm
// Over a line of 100 mm this angle moves the far end by 1e-8 mm.
constexpr double directionBound = 1e-10; // rad

// The spellings are those of the reference files. A name that matches none of the three tests
// counts as minimum circumscribed, so a new method needs its own branch before the last return.
FitMethod methodNamed(const QString& name) {
    if (name == "least-squares")
        return FitMethod::LeastSquares;
    if (name == "minimum-zone")
        return FitMethod::MinimumZone;
    if (name == "maximum-inscribed")
        return FitMethod::MaximumInscribed;
    return FitMethod::MinimumCircumscribed;
}

// Covers just the refusals that reference files name; an unmatched name becomes LineFitsBetter.
// The tables in this file use the enum directly.
Refusal refusalNamed(const QString& name) {
    if (name == "open-arc")
        return Refusal::OpenArc;
    if (name == "under-half-circle")
        return Refusal::ArcUnderHalfCircle;
    return Refusal::LineFitsBetter;
}

// Spreads the points evenly with both ends included, so count must be at least 2: with 1 the step
// divides zero by zero. For example, a span of 315 and a count of 8 give steps of 45 degrees and
// no repeated point, while a span of 360 puts the last point back on the first.
std::vector<Vec2> arc(Vec2 centre, double radius, double fromDegrees, double spanDegrees,
                      int count) {
    std::vector<Vec2> points;
    for (int i = 0; i < count; ++i) {
        const double t = (fromDegrees + spanDegrees * i / (count - 1)) * std::numbers::pi / 180;
        points.push_back(centre + Vec2{radius * std::cos(t), radius * std::sin(t)});
    }
    return points;
}

// A NaN fails here too, since its comparison with the bound is false. QVERIFY2 returns from this
// function alone, so after a failure the caller goes on to its next check. Seventeen digits are
// enough to identify each double exactly in the message.
void checkNear(double actual, double expected, double bound, const char* what) {
    QVERIFY2(std::abs(actual - expected) <= bound,
             qPrintable(QStringLiteral("%1: %2 against %3, off by %4")
                            .arg(what)
                            .arg(actual, 0, 'g', 17)
                            .arg(expected, 0, 'g', 17)
                            .arg(actual - expected, 0, 'g', 3)));
}

// Expects five values in this order: point x, point y, direction x, direction y, form.
void checkLine(const std::vector<Vec2>& points, FitMethod method,
               const std::vector<double>& expected) {
    const Result<LineFit> result = fitLine(points, method);
    // Leaves before value() is read when the fit was refused.
    QVERIFY(result.ok());
    const LineFit& fit = result.value();
    checkNear(fit.point.x, expected[0], positionBound, "point x");
    checkNear(fit.point.y, expected[1], positionBound, "point y");
    const Vec2 reference{expected[2], expected[3]};
    // The sense of the line counts as well as its slope: a fit pointing backwards along the
    // reference line fails.
    QVERIFY(dot(fit.direction, reference) > 0.0);
    // atan2 of cross and dot gives the signed angle between the two whatever their lengths. The
    // dot product alone could not resolve the bound: turning by 1e-10 rad changes a cosine near 1
    // by 5e-21, far below the spacing of doubles there.
    checkNear(std::atan2(cross(reference, fit.direction), dot(reference, fit.direction)), 0.0,
              directionBound, "direction (rad)");
    // About four spacings of a double just above 1, so the direction has to be normalised to
    // within rounding.
    checkNear(length(fit.direction), 1.0, 1e-15, "direction length");
    checkNear(fit.form, expected[4], positionBound, "form");
}

// Expects four values in this order: centre x, centre y, radius, form.
void checkCircle(const std::vector<Vec2>& points, FitMethod method,
                 const std::vector<double>& expected) {
    const Result<CircleFit> result = fitCircle(points, method);
    QVERIFY(result.ok());
    const CircleFit& fit = result.value();
    checkNear(fit.center.x, expected[0], positionBound, "centre x");
    checkNear(fit.center.y, expected[1], positionBound, "centre y");
    checkNear(fit.radius, expected[2], positionBound, "radius");
    checkNear(fit.form, expected[3], positionBound, "form");
    // Ties the reported form to the two radii reported beside it. QCOMPARE on doubles is relative,
    // to about one part in 1e12, so it is much tighter than the bound above for small forms.
    QCOMPARE(fit.form, fit.radiusOuter - fit.radiusInner);
}

} // namespace

// Makes one row for each fit of each reference file, so a file with four fits gives four rows that
// pass or fail separately.
void TestFits::matchesReference_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("fitIndex");
    // REFERENCE_DIR must expand to a string literal, because QStringLiteral builds its string at
    // compile time.
    const QDir dir(QStringLiteral(REFERENCE_DIR));
    const QStringList files = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    // A wrong or empty directory fails here instead of quietly leaving a table without rows.
    QVERIFY(!files.isEmpty());
    for (const QString& file : files) {
        const ReferenceSet set = readReferenceSet(dir.filePath(file));
        QVERIFY2(!set.feature.isEmpty(), qPrintable(file));
        // The row name is the file name without its four characters ".txt", followed by the
        // method, so a failure points to one fit in one file.
        for (std::size_t i = 0; i < set.fits.size(); ++i)
            QTest::addRow("%s %s", qPrintable(file.chopped(4)), qPrintable(set.fits[i].method))
                << dir.filePath(file) << static_cast<int>(i);
    }
}

void TestFits::matchesReference() {
    QFETCH(QString, path);
    QFETCH(int, fitIndex);
    const ReferenceSet set = readReferenceSet(path);
    const ReferenceSet::Fit& reference = set.fits[fitIndex];
    // A reference with a refusal has no values to compare, so this branch must come before the
    // checks that index them. Such entries always go to the circle fit, whatever the feature of
    // the set.
    if (!reference.refusal.isEmpty()) {
        const Result<CircleFit> result = fitCircle(set.points, methodNamed(reference.method));
        QVERIFY(!result.ok());
        QCOMPARE(result.refusal(), refusalNamed(reference.refusal));
        return;
    }
    if (set.feature == "line")
        checkLine(set.points, methodNamed(reference.method), reference.values);
    else
        checkCircle(set.points, methodNamed(reference.method), reference.values);
}

void TestFits::lineRefusals_data() {
    QTest::addColumn<std::vector<Vec2>>("points");
    QTest::addColumn<FitMethod>("method");
    QTest::addColumn<Refusal>("refusal");
    // Two distinct points are enough for a line, so in the rows that use them only the method can
    // be the ground for refusal.
    const std::vector<Vec2> two{{0, 0}, {1, 1}};
    QTest::newRow("no point") << std::vector<Vec2>{} << FitMethod::LeastSquares
                              << Refusal::TooFewPoints;
    // One point would also pass as "all the same"; the row fixes that the count is reported first.
    QTest::newRow("one point") << std::vector<Vec2>{{5, 5}} << FitMethod::MinimumZone
                               << Refusal::TooFewPoints;
    QTest::newRow("all the same, least squares")
        << std::vector<Vec2>{{7.5, -2}, {7.5, -2}, {7.5, -2}} << FitMethod::LeastSquares
        << Refusal::AllPointsSame;
    QTest::newRow("all the same, minimum zone") << std::vector<Vec2>{{7.5, -2}, {7.5, -2}}
                                                << FitMethod::MinimumZone << Refusal::AllPointsSame;
    QTest::newRow("inscribed") << two << FitMethod::MaximumInscribed
                               << Refusal::MethodNotForFeature;
    QTest::newRow("circumscribed")
        << two << FitMethod::MinimumCircumscribed << Refusal::MethodNotForFeature;
    // The other point is finite and the count suffices, so the NaN must be noticed in the
    // coordinates themselves.
    QTest::newRow("not a number") << std::vector<Vec2>{{0, 0},
                                                       {std::numeric_limits<double>::quiet_NaN(),
                                                        1}}
                                  << FitMethod::LeastSquares << Refusal::NoSolution;
}

void TestFits::lineRefusals() {
    QFETCH(std::vector<Vec2>, points);
    QFETCH(FitMethod, method);
    QFETCH(Refusal, refusal);
    const Result<LineFit> result = fitLine(points, method);
    QVERIFY(!result.ok());
    QCOMPARE(result.refusal(), refusal);
}

void TestFits::circleRefusals_data() {
    QTest::addColumn<std::vector<Vec2>>("points");
    QTest::addColumn<FitMethod>("method");
    QTest::addColumn<Refusal>("refusal");
    // Two points also lie on one line, and three equal points do too. The expected refusals fix
    // which reason wins: too few first, then all the same, and only then on one line.
    const std::vector<Vec2> twoPoints{{0, 0}, {1, 0}};
    const std::vector<Vec2> sameThree{{3, 4}, {3, 4}, {3, 4}};
    // These lie on y = 2x - 9000, for instance 2 * 9003 - 9000 = 9006, far from the origin so that
    // the test for straightness has to cope with large coordinates.
    const std::vector<Vec2> collinear{{9000, 9000}, {9001, 9002}, {9003, 9006}, {9004, 9008}};
    // Four points but only two positions: enough by count and not all the same, yet a circle
    // through them is not determined.
    const std::vector<Vec2> twoPlaces{{1, 1}, {1, 1}, {2, 3}, {2, 3}};
    // A sagitta of 1e-12 mm over 10 mm: straight within 1e-9 of the length.
    const std::vector<Vec2> almostStraight{{0, 0}, {5, 1e-12}, {10, 0}};
    const std::vector<Vec2> quarter = arc({100, -50}, 20, 10, 90, 12);
    const std::vector<Vec2> under180 = arc({100, -50}, 20, 10, 170, 12);
    // These refusals depend on the points alone, so each method must give the same one. The
    // method's number goes into the row name to keep the names distinct.
    for (const FitMethod method : {FitMethod::LeastSquares, FitMethod::MinimumZone,
                                   FitMethod::MaximumInscribed, FitMethod::MinimumCircumscribed}) {
        const int m = static_cast<int>(method);
        QTest::addRow("two points, method %d", m) << twoPoints << method << Refusal::TooFewPoints;
        QTest::addRow("all the same, method %d", m)
            << sameThree << method << Refusal::AllPointsSame;
        QTest::addRow("on one line, method %d", m)
            << collinear << method << Refusal::PointsOnOneLine;
        QTest::addRow("two places, method %d", m)
            << twoPlaces << method << Refusal::PointsOnOneLine;
        QTest::addRow("almost straight, method %d", m)
            << almostStraight << method << Refusal::PointsOnOneLine;
    }
    QTest::newRow("inscribed, quarter arc")
        << quarter << FitMethod::MaximumInscribed << Refusal::OpenArc;
    QTest::newRow("inscribed, 170 degrees")
        << under180 << FitMethod::MaximumInscribed << Refusal::OpenArc;
    QTest::newRow("circumscribed, quarter arc")
        << quarter << FitMethod::MinimumCircumscribed << Refusal::ArcUnderHalfCircle;
    QTest::newRow("circumscribed, 170 degrees")
        << under180 << FitMethod::MinimumCircumscribed << Refusal::ArcUnderHalfCircle;
    // A noisy arc of 185 degrees: its points surround the least-squares centre,
    // but the empty circle grown from there escapes through the gap.
    const std::vector<Vec2> escaping{
        {-4948.9010811235239, -3209.5980578045692}, {-4948.9031053024537, -3209.5562584675649},
        {-4948.9031053024537, -3209.5562584675649}, {-4948.9163474410543, -3209.473697675608},
        {-4948.9276873458166, -3209.4333963584099}, {-4948.9432022147539, -3209.3945207277757},
        {-4948.9608432350888, -3209.3565800903357}, {-4948.9816650709126, -3209.3202626020129},
        {-4949.0060986195504, -3209.2862896824477}, {-4949.0318749228309, -3209.2533056815923},
        {-4949.0611287372385, -3209.2233365479306}, {-4949.0929199164939, -3209.1961214112753},
        {-4949.1259343843039, -3209.1703810651602}, {-4949.1616374028308, -3209.1485041849096},
        {-4949.1989389195214, -3209.1295623122996}, {-4949.2374361830625, -3209.1132296890337},
        {-4949.2771394133097, -3209.1000826782647}, {-4949.3177425948979, -3209.0900067758394},
        {-4949.359102516808, -3209.0837345215605},  {-4949.4007816808726, -3209.0799979977023},
        {-4949.442628449845, -3209.0805767383799},  {-4949.484390479859, -3209.0834970145038},
        {-4949.5256114173435, -3209.0908400799131}, {-4949.5660772722431, -3209.101457649876},
        {-4949.605770906318, -3209.1146519052913},  {-4949.6440798315634, -3209.1314536171212},
        {-4949.6809583575741, -3209.1511724350266}, {-4949.7165191223876, -3209.1732285990483},
        {-4949.7495412516046, -3209.1989376526244}, {-4949.7811454369521, -3209.226389648336},
        {-4949.8097960170317, -3209.2569304909775}, {-4949.8356157177768, -3209.28986437713},
        {-4949.8590742020651, -3209.3244862618149}, {-4949.8796517265337, -3209.3608880070128},
        {-4949.8976739093168, -3209.3986379369244}, {-4949.9121057667189, -3209.4379122089904},
        {-4949.9240797367174, -3209.4780338527412}, {-4949.9314470497002, -3209.5192508108953},
        {-4949.9365064980757, -3209.5607977487803}, {-4949.9378606386626, -3209.6026444233962}};
    // Contrast this with the clean arc of 181 degrees in arcsDecidedOnTheResult_data, which must
    // have an inscribed circle: the span alone does not settle the answer. The list also holds its
    // second point twice, so the solver meets a duplicate on the way.
    QTest::newRow("inscribed, escaping through the gap")
        << escaping << FitMethod::MaximumInscribed << Refusal::OpenArc;
    QTest::newRow("infinity") << std::vector<Vec2>{{0, 0}, {1, 0}, {0, INFINITY}}
                              << FitMethod::LeastSquares << Refusal::NoSolution;
    // The coordinates are finite, but the square of 1e300 is beyond the largest double, about
    // 1.8e308, so squared distances become infinite.
    QTest::newRow("near overflow") << std::vector<Vec2>{{1e300, 0}, {0, 1e300}, {-1e300, 0}}
                                   << FitMethod::MinimumZone << Refusal::NoSolution;
    // Large sets start from a sample; what the sample misses must still count.
    std::vector<Vec2> largeWithNaN = arc({10, 20}, 5, 0, 360, 100000);
    // Just one coordinate among 100,000 points is spoiled.
    largeWithNaN[1].y = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("large, one not a number")
        << largeWithNaN << FitMethod::LeastSquares << Refusal::NoSolution;
    std::vector<Vec2> largeStraight;
    for (int i = 0; i < 100000; ++i)
        largeStraight.push_back({-3000.0 + 0.01 * i, 2000.0 - 0.005 * i});
    // The steps of 0.01 and -0.005 are not exact in binary, so the points stray from the line by
    // rounding and must still count as straight.
    QTest::newRow("large, on one line")
        << largeStraight << FitMethod::MinimumCircumscribed << Refusal::PointsOnOneLine;
}

void TestFits::circleRefusals() {
    QFETCH(std::vector<Vec2>, points);
    QFETCH(FitMethod, method);
    QFETCH(Refusal, refusal);
    const Result<CircleFit> result = fitCircle(points, method);
    QVERIFY(!result.ok());
    QCOMPARE(result.refusal(), refusal);
}

// The expected angle is the direction taken modulo 180: 210 gives 30 and 330 gives 150, while 180
// itself wraps to 0.
void TestFits::directionFollowsTheTake_data() {
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("expectedAngle");
    QTest::newRow("right") << 0.0 << 0.0;
    QTest::newRow("up and right") << 30.0 << 30.0;
    QTest::newRow("up") << 90.0 << 90.0;
    QTest::newRow("up and left") << 150.0 << 150.0;
    QTest::newRow("left") << 180.0 << 0.0;
    QTest::newRow("down and left") << 210.0 << 30.0;
    QTest::newRow("down") << 270.0 << 90.0;
    QTest::newRow("down and right") << 330.0 << 150.0;
}

// The line runs the way the points were taken, whatever its angle, while the
// angle to the first axis stays in [0, 180).
void TestFits::directionFollowsTheTake() {
    QFETCH(double, degrees);
    QFETCH(double, expectedAngle);
    const double t = degrees * std::numbers::pi / 180;
    const Vec2 along{std::cos(t), std::sin(t)};
    // The direction turned a quarter turn to the left, used to set points off the line by 1 um to
    // alternate sides.
    const Vec2 across{-along.y, along.x};
    std::vector<Vec2> points;
    // The odd count matters. With nine points the offsets are symmetric about the middle one, so
    // neither method's line tilts away from the true direction. A tenth point would tilt the
    // least-squares line by about 3.5e-4 degrees, well over the 1e-6 allowed below.
    for (int i = 0; i < 9; ++i)
        points.push_back(Vec2{4000, -3000} + (10.0 * i) * along + (i % 2 ? 1e-3 : -1e-3) * across);
    for (const FitMethod method : {FitMethod::LeastSquares, FitMethod::MinimumZone}) {
        const Result<LineFit> result = fitLine(points, method);
        QVERIFY(result.ok());
        // A reversed direction would give about -1 here, which the angle check cannot see because
        // it treats both senses alike.
        QVERIFY(dot(result.value().direction, along) > 0.999);
        QVERIFY(std::abs(lineAngleDegrees(result.value().direction) - expectedAngle) < 1e-6);
    }
}

void TestFits::angleRange_data() {
    QTest::addColumn<Vec2>("direction");
    QTest::addColumn<double>("angle");
    QTest::newRow("first axis") << Vec2{1, 0} << 0.0;
    // atan2 gives 180 degrees for this direction and -180 for the same one with a minus zero
    // below; both have to come out as 0.
    QTest::newRow("against the first axis") << Vec2{-1, 0} << 0.0;
    QTest::newRow("minus zero") << Vec2{1, -0.0} << 0.0;
    QTest::newRow("against, minus zero") << Vec2{-1, -0.0} << 0.0;
    // Adding 180 to the tiny negative angle would round to exactly 180, which is outside the
    // range, so the row expects 0 instead.
    QTest::newRow("a hair below the axis") << Vec2{1, -1e-300} << 0.0;
    QTest::newRow("second axis") << Vec2{0, 1} << 90.0;
    QTest::newRow("down the second axis") << Vec2{0, -1} << 90.0;
    QTest::newRow("diagonal down") << Vec2{std::sqrt(0.5), -std::sqrt(0.5)} << 135.0;
}

void TestFits::angleRange() {
    QFETCH(Vec2, direction);
    QFETCH(double, angle);
    const double degrees = lineAngleDegrees(direction);
    QCOMPARE(degrees, angle);
    // Minus zero compares equal to zero, so QCOMPARE lets it pass and the sign needs its own
    // check.
    QVERIFY(!std::signbit(degrees));
    QVERIFY(degrees < 180.0);
}

void TestFits::arcsDecidedOnTheResult_data() {
    QTest::addColumn<std::vector<Vec2>>("points");
    QTest::addColumn<FitMethod>("method");
    QTest::addColumn<double>("radius"); // 0 where refused
    QTest::addColumn<Refusal>("refusal");
    const Vec2 centre{-2500.5, 6100.25};
    // An even count leaves no point at the very middle. The ends are then the two contacts of the
    // enclosing circle, with the other points on one side of their chord.
    const std::vector<Vec2> half = arc(centre, 25, 0, 180, 50);
    // The middle point 1 um out: the smallest enclosing circle has three
    // contacts around its centre, which lies 1 um less 0.02 nm towards it.
    std::vector<Vec2> halfAndMiddleOut = arc(centre, 25, 0, 180, 51);
    // Point 25 of 51 sits at 180 * 25 / 50 = 90 degrees, straight above the centre.
    halfAndMiddleOut[25] = centre + Vec2{0, 25.001};
    // Height h of the centre of the circle through both ends and the raised middle: 25 * 25 + h *
    // h = (25.001 - h) squared, solved for h. That gives about 0.00099998, and a radius of about
    // 25.00000002.
    const double rise = (25.001 * 25.001 - 25.0 * 25.0) / (2 * 25.001);
    // Where a circle is expected, the refusal column is only a filler that the test does not read.
    QTest::newRow("circumscribed, half a circle and its middle out")
        << halfAndMiddleOut << FitMethod::MinimumCircumscribed << 25.001 - rise
        << Refusal::NoSolution;
    QTest::newRow("circumscribed, half a circle: the chord's circle")
        << half << FitMethod::MinimumCircumscribed << 0.0 << Refusal::ArcUnderHalfCircle;
    QTest::newRow("circumscribed, 181 degrees")
        << arc(centre, 25, 0, 181, 50) << FitMethod::MinimumCircumscribed << 25.0
        << Refusal::NoSolution;
    // Five points all round a bore, two of them 2 um out and opposite: the
    // smallest enclosing circle is the one on their chord, with the other
    // points on both sides of it, and it is the bore's size.
    std::vector<Vec2> roundWithTwoOut = arc(centre, 25, 0, 288, 5);
    // The five points stand at 0, 72, 144, 216 and 288 degrees. The first moves out to 25.002 and
    // its opposite is added, which leaves two points above the chord and two below.
    roundWithTwoOut[0] = centre + Vec2{25.002, 0};
    roundWithTwoOut.push_back(centre + Vec2{-25.002, 0});
    QTest::newRow("circumscribed, all round, two opposite contacts")
        << roundWithTwoOut << FitMethod::MinimumCircumscribed << 25.002 << Refusal::NoSolution;
    QTest::newRow("inscribed, 181 degrees")
        << arc(centre, 25, 0, 181, 50) << FitMethod::MaximumInscribed << 25.0
        << Refusal::NoSolution;
    QTest::newRow("inscribed, 179 degrees")
        << arc(centre, 25, 0, 179, 50) << FitMethod::MaximumInscribed << 0.0 << Refusal::OpenArc;
    // A zigzag about a straight line: two parallel lines hold it more closely
    // than any two circles, which approach them only as they grow.
    std::vector<Vec2> zigzag;
    // Eleven points alternate 0.01 below and above the line, so a straight strip 0.02 wide holds
    // them.
    for (int i = 0; i <= 10; ++i)
        zigzag.push_back({3000.0 + i, -2000.0 + (i % 2 ? 0.01 : -0.01)});
    QTest::newRow("zone of a zigzag")
        << zigzag << FitMethod::MinimumZone << 0.0 << Refusal::LineFitsBetter;
}

// Whether an arc has a circle of the method is decided on the circle itself,
// not on how far round the points seem to go.
void TestFits::arcsDecidedOnTheResult() {
    QFETCH(std::vector<Vec2>, points);
    QFETCH(FitMethod, method);
    QFETCH(double, radius);
    QFETCH(Refusal, refusal);
    const Result<CircleFit> result = fitCircle(points, method);
    // Zero marks a row that must be refused, so the exact comparison is intended: the value comes
    // straight from the table.
    if (radius == 0.0) {
        QVERIFY(!result.ok());
        QCOMPARE(result.refusal(), refusal);
    } else {
        QVERIFY(result.ok());
        checkNear(result.value().radius, radius, positionBound, "radius");
    }
}

void TestFits::pointsOnACircle_data() {
    QTest::addColumn<FitMethod>("method");
    QTest::newRow("least squares") << FitMethod::LeastSquares;
    QTest::newRow("minimum zone") << FitMethod::MinimumZone;
    QTest::newRow("maximum inscribed") << FitMethod::MaximumInscribed;
    QTest::newRow("minimum circumscribed") << FitMethod::MinimumCircumscribed;
}

// Eight points exactly on a circle far from the origin: every method finds
// that circle, with no form. Every contact is active at once, the most
// degenerate case for the zone and inscribed solvers.
void TestFits::pointsOnACircle() {
    QFETCH(FitMethod, method);
    const Vec2 centre{3000.5, -4000.25};
    // Steps of 45 degrees, ending at 315 so that the first point is not repeated.
    std::vector<Vec2> points = arc(centre, 2.0, 0, 315, 8);
    const Result<CircleFit> result = fitCircle(points, method);
    QVERIFY(result.ok());
    checkNear(result.value().center.x, centre.x, positionBound, "centre x");
    checkNear(result.value().center.y, centre.y, positionBound, "centre y");
    checkNear(result.value().radius, 2.0, positionBound, "radius");
    QVERIFY(result.value().form <= positionBound);
}

void TestFits::largeSets_data() {
    QTest::addColumn<FitMethod>("method");
    QTest::newRow("least squares") << FitMethod::LeastSquares;
    QTest::newRow("minimum zone") << FitMethod::MinimumZone;
    QTest::newRow("maximum inscribed") << FitMethod::MaximumInscribed;
    QTest::newRow("minimum circumscribed") << FitMethod::MinimumCircumscribed;
}

// 200,000 points of a lobed, noisy bore, the way large sets are solved: least
// squares from a sample, the others on a working set grown until no point lies
// outside. Each result must beat the least-squares centre at its own goal, and
// least squares must be stationary over all points, not only the sample.
void TestFits::largeSets() {
    QFETCH(FitMethod, method);
    // The fixed seed repeats the same sequence for each method and each run. The distributions may
    // still differ between standard libraries, so the checks below compare results with each other
    // instead of with stored numbers.
    std::mt19937_64 random(7);
    std::normal_distribution<double> noise(0.0, 0.0005);
    std::uniform_real_distribution<double> turn(0.0, 2 * std::numbers::pi);
    std::vector<Vec2> points;
    for (int i = 0; i < 200000; ++i) {
        const double t = turn(random);
        // Five lobes of 2 um on a radius of 12.5 mm, with noise of 0.5 um standard deviation on
        // top.
        const double r = 12.5 + 0.002 * std::cos(5 * t) + noise(random);
        points.push_back({-5000.0 + r * std::cos(t), 7000.0 + r * std::sin(t)});
    }
    const Result<CircleFit> result = fitCircle(points, method);
    QVERIFY(result.ok());
    const CircleFit fit = result.value();
    // Solved on the same points to serve as the yardstick for the other three methods.
    const CircleFit leastSquares = fitCircle(points, FitMethod::LeastSquares).value();
    switch (method) {
    case FitMethod::LeastSquares: {
        // The gradient of the sum of squares: sum of residuals, and of residuals along x and y.
        long double sum = 0, alongX = 0, alongY = 0, scale = 0;
        for (const Vec2 p : points) {
            const long double r = length(p - fit.center);
            const long double residual = r - fit.radius;
            sum += residual;
            alongX += residual * (p.x - fit.center.x) / r;
            alongY += residual * (p.y - fit.center.y) / r;
            scale += std::abs(residual);
        }
        QVERIFY(std::abs(sum) <= 1e-8 * scale);
        QVERIFY(std::abs(alongX) <= 1e-8 * scale);
        QVERIFY(std::abs(alongY) <= 1e-8 * scale);
        break;
    }
    case FitMethod::MinimumZone:
        // The comparisons here and below are strict, so returning the least-squares centre
        // unchanged would fail.
        QVERIFY(fit.form < leastSquares.form);
        break;
    case FitMethod::MaximumInscribed:
        QVERIFY(fit.radius > leastSquares.radiusInner);
        break;
    case FitMethod::MinimumCircumscribed:
        QVERIFY(fit.radius < leastSquares.radiusOuter);
        break;
    }
}

// Runs the tests with a core application and no GUI. The moc output is included after it because
// the class with Q_OBJECT is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestFits)
#include "tst_fits.moc"
