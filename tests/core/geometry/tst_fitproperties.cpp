/*
 * Builds one shared list of generated point sets before the tests, then sends the whole list
 * through one fit method per test. Each result goes either to a check of its optimality conditions
 * or, when the fit is refused, to a check that the reason is the expected one and holds for those
 * points. Sets small enough are also searched exhaustively, because meeting the conditions can
 * mean only a local best. A Tally gathers the outcomes, so one bad case does not hide the rest,
 * and its report at the end decides the test.
 */
#include "circlechecks.h"
#include "core/geometry/enclosingcircle.h"
#include "core/geometry/fit.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

// Circle fits over thousands of generated bores and arcs of the kind an
// inspector meets, each checked on its own terms: least squares at a
// stationary point; every other result certified by its optimality
// conditions, or refused only where the feature's circle does not exist by
// the rules fit.h states. Small sets are also searched exhaustively, so that
// a certified result that is not the best is caught as well.
class TestFitProperties : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void leastSquaresIsStationary();
    void minimumZoneIsCertified();
    void maximumInscribedIsCertifiedOrAbsent();
    void minimumCircumscribedIsCertifiedOrTheChordCircle();
};

namespace {

constexpr int caseCount = 3000;
constexpr double positionBound = 1e-9; // mm
// The generated sets have 5, 8, 12, 25, 60 or 200 points, so this admits the first three sizes.
// The zone search grows with the fourth power of the count: 12 points have 66 pairs, whose
// bisectors form 2145 pairs.
constexpr std::size_t exhaustiveUpTo = 12;
// The inscribed search goes over triples and so grows more slowly: 25 points make 2300 of them.
constexpr std::size_t inscribedExhaustiveUpTo = 25;
// At 60 points there are 1770 pairs and about 1.57 million pairs of bisectors, so this limit is
// used only for the zone fits that were refused.
constexpr std::size_t exhaustiveRefusalsUpTo = 60;

// The centre and radius are those the points were generated from, before noise, lobes and
// rounding; no fit result is stored here.
struct Case {
    std::vector<Vec2> points;
    std::string name;
    Vec2 centre;
    double radius = 0;
    int span = 0; // degrees
};

// A bore of 0.5 to 500 mm anywhere within 10 m of the origin; a full circle
// or an arc of 30 to 270 degrees; radial noise of up to 10 % of the radius
// (1 % on arcs under half a circle, whose sagitta over 30 degrees is 3.4 % of
// the radius: more noise leaves no arc to measure), or 3 or 5 lobes of up to
// 10 %, or both; read to 4 decimals in half the cases.
Case makeCase(int index) {
    // The seed depends on the index alone, so a failing case can be rebuilt by itself: case 17 has
    // the seed 134636. Adding, dropping or reordering a draw below changes every later value of
    // the case. The standard leaves the distributions' algorithms open, so another standard
    // library may generate other cases.
    std::mt19937_64 random(static_cast<std::uint64_t>(index) * 7919 + 13);
    const auto uniform = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };
    const auto pick = [&](std::initializer_list<double> values) {
        return *(values.begin() +
                 std::uniform_int_distribution<int>(0, int(values.size()) - 1)(random));
    };
    Case c;
    // Uniform in the logarithm, so each factor of ten, 0.5 to 5, 5 to 50 and 50 to 500, gets about
    // a third of the cases. A plain uniform draw would leave hardly any small bores.
    c.radius = std::exp(uniform(std::log(0.5), std::log(500.0)));
    c.centre = {uniform(-1e4, 1e4), uniform(-1e4, 1e4)};
    // 360 is listed twice, so a full circle comes up in two of seven draws. 179 and 181 lie just
    // either side of the half circle.
    const double span = pick({30, 90, 179, 181, 270, 360, 360});
    c.span = static_cast<int>(span);
    const double start = uniform(0, 360);
    const int count = static_cast<int>(pick({5, 8, 12, 25, 60, 200}));
    // This is the standard deviation of a normal draw, not a limit: single points can lie several
    // times as far out.
    const double noise =
        c.radius * (span < 180 ? pick({0, 0.001, 0.01}) : pick({0, 0.001, 0.01, 0.05, 0.1}));
    const double lobes = pick({0, 3, 5});
    const double lobeHeight = lobes > 0 ? c.radius * pick({0.001, 0.01, 0.05, 0.1}) : 0.0;
    const double phase = uniform(0, 2 * std::numbers::pi);
    const bool rounded = uniform(0, 1) < 0.5;
    std::normal_distribution<double> radial(0.0, 1.0);
    for (int i = 0; i < count; ++i) {
        // An arc is divided by count - 1 so that both its ends carry a point. A full circle is
        // divided by count, since its last point would otherwise repeat the first: 5 points stand
        // at 0, 72, 144, 216 and 288 degrees from the start.
        const double t =
            (start + span * i / (span < 360 ? count - 1 : count)) * std::numbers::pi / 180;
        const double r =
            c.radius + noise * radial(random) + lobeHeight * std::cos(lobes * t + phase);
        Vec2 p = c.centre + Vec2{r * std::cos(t), r * std::sin(t)};
        if (rounded)
            p = {std::round(p.x * 1e4) / 1e4, std::round(p.y * 1e4) / 1e4};
        c.points.push_back(p);
    }
    c.name = "case " + std::to_string(index) + ": R " + std::to_string(c.radius) + ", " +
             std::to_string(int(span)) + " deg, " + std::to_string(count) + " points, noise " +
             std::to_string(noise / c.radius) + ", " + std::to_string(int(lobes)) + " lobes of " +
             std::to_string(lobeHeight / c.radius) + (rounded ? ", rounded" : "");
    return c;
}

// Filled once by initTestCase, which Qt Test runs before the other slots, and only read after
// that.
std::vector<Case> cases;

// The root-mean-square distance of the points from their centroid.
double spread(const std::vector<Vec2>& points) {
    Vec2 sum;
    for (const Vec2 p : points)
        sum = sum + p;
    // Needs at least one point. Taking the centroid off before squaring keeps the digits of a 0.5
    // mm bore whose coordinates are near 10000.
    const Vec2 centroid = (1.0 / points.size()) * sum;
    double squares = 0;
    for (const Vec2 p : points)
        squares += dot(p - centroid, p - centroid);
    return std::sqrt(squares / points.size());
}

// What a result may be off by in its contacts: the bound, and the rounding of
// coordinates far from the origin.
double tolerance(Vec2 centre, double radius) {
    // For a centre at (10000, 10000) and a radius of 500 the second term is 1e-14 * 20500 =
    // 2.05e-10, so the tolerance is about 1.2e-9.
    return positionBound + 1e-14 * (std::abs(centre.x) + std::abs(centre.y) + radius);
}

// Collects failures and counts; fails the test with the first few.
class Tally {
  public:
    void certified() { ++m_certified; }
    // Called for each refusal before its reason is checked, so a wrong refusal is counted here and
    // in fail as well.
    void refused(const Case& c) { ++m_refusedBySpan[c.span]; }
    void fail(const Case& c, const std::string& what) {
        // The count goes on after the 200th failure; only the messages stop.
        if (m_failed++ < 200)
            qWarning("%s: %s", c.name.c_str(), what.c_str());
    }
    void report(const char* method) const {
        std::string refusals;
        // The map is ordered by span, so the summary lists the shortest arcs first.
        for (const auto& [span, count] : m_refusedBySpan)
            refusals += (refusals.empty() ? "" : ", ") + std::to_string(count) + " of " +
                        std::to_string(span) + " degrees";
        qInfo("%s: %d certified, refused: %s; %d failed", method, m_certified,
              refusals.empty() ? "none" : refusals.c_str(), m_failed);
        // A failed QCOMPARE returns from this function only, not from the test that called it, so
        // report must be the last call there. The summary above is printed either way.
        QCOMPARE(m_failed, 0);
    }

  private:
    int m_certified = 0;
    int m_failed = 0;
    std::map<int, int> m_refusedBySpan;
};

} // namespace

void TestFitProperties::initTestCase() {
    for (int i = 0; i < caseCount; ++i)
        cases.push_back(makeCase(i));
}

void TestFitProperties::leastSquaresIsStationary() {
    Tally tally;
    for (const Case& c : cases) {
        const Result<CircleFit> fit = fitCircle(c.points, FitMethod::LeastSquares);
        if (!fit.ok()) {
            tally.refused(c);
            // A refusal must be for the right reason and also be true: a separate minimisation,
            // started from the generating circle, has to drive the radius past a million times the
            // spread. Scaling by the spread makes the limit mean the same for a 0.5 mm bore and a
            // 500 mm one.
            if (fit.refusal() != Refusal::LineFitsBetter)
                tally.fail(c, "refused for a reason other than a line fitting better");
            else if (!leastSquaresRunsAway(c.points, c.centre, c.radius, 1e6 * spread(c.points)))
                tally.fail(c, "refused, but a least-squares circle exists");
            continue;
        }
        const std::string why =
            leastSquaresStationary(c.points, fit.value().center, fit.value().radius, positionBound);
        if (why.empty())
            tally.certified();
        else
            tally.fail(c, why);
    }
    tally.report("least squares");
}

void TestFitProperties::minimumZoneIsCertified() {
    Tally tally;
    for (const Case& c : cases) {
        const Result<CircleFit> fit = fitCircle(c.points, FitMethod::MinimumZone);
        if (!fit.ok()) {
            tally.refused(c);
            // The refusal holds if no zone between two circles is narrower than the narrowest
            // strip between two lines. The size is tested first, so a set of 200 points never
            // starts the searches and only its reason is checked.
            if (fit.refusal() != Refusal::LineFitsBetter)
                tally.fail(c, "refused for a reason other than a line fitting better");
            else if (c.points.size() <= exhaustiveRefusalsUpTo &&
                     narrowestStrip(c.points) > narrowestZone(c.points) + positionBound)
                tally.fail(c, "refused, but two circles hold the points closer than two lines");
            continue;
        }
        const CircleFit& f = fit.value();
        std::string why = zoneCertified(c.points, f.center, tolerance(f.center, f.radius));
        // The alternating contacts show that no small move of the centre narrows the zone; the
        // search over all candidate centres shows whether a narrower one exists elsewhere.
        if (why.empty() && c.points.size() <= exhaustiveUpTo) {
            const double best = narrowestZone(c.points);
            if (f.form > best + tolerance(f.center, f.radius))
                why =
                    "zone " + std::to_string(f.form) + " where " + std::to_string(best) + " exists";
        }
        if (why.empty())
            tally.certified();
        else
            tally.fail(c, why);
    }
    tally.report("minimum zone");
}

void TestFitProperties::maximumInscribedIsCertifiedOrAbsent() {
    Tally tally;
    for (const Case& c : cases) {
        const Result<CircleFit> fit = fitCircle(c.points, FitMethod::MaximumInscribed);
        const bool small = c.points.size() <= inscribedExhaustiveUpTo;
        const Result<CircleFit> leastSquares = fitCircle(c.points, FitMethod::LeastSquares);
        // The least-squares centre stands for the feature the circle must hold. The value stays 0
        // for large sets, or when that fit is refused, and 0 switches off both comparisons below.
        const double held =
            small && leastSquares.ok()
                ? largestHeldEmptyCircle(c.points, leastSquares.value().center, positionBound)
                : 0.0;
        if (!fit.ok()) {
            tally.refused(c);
            if (fit.refusal() != Refusal::OpenArc)
                tally.fail(c, "refused for a reason other than an open arc");
            else if (held > 0.0)
                tally.fail(c, "refused, but an empty circle of radius " + std::to_string(held) +
                                  " around the least-squares centre is held by three points");
            continue;
        }
        const CircleFit& f = fit.value();
        std::string why =
            inscribedCertified(c.points, f.center, f.radius, tolerance(f.center, f.radius));
        // Only a smaller radius fails here. One that is too large would already have a point
        // inside and be caught by inscribedCertified.
        if (why.empty() && small && f.radius < held - tolerance(f.center, f.radius))
            why =
                "radius " + std::to_string(f.radius) + " where " + std::to_string(held) + " exists";
        if (why.empty())
            tally.certified();
        else
            tally.fail(c, why);
    }
    tally.report("maximum inscribed");
}

void TestFitProperties::minimumCircumscribedIsCertifiedOrTheChordCircle() {
    Tally tally;
    for (const Case& c : cases) {
        const Result<CircleFit> fit = fitCircle(c.points, FitMethod::MinimumCircumscribed);
        if (!fit.ok()) {
            tally.refused(c);
            if (fit.refusal() != Refusal::ArcUnderHalfCircle)
                tally.fail(c, "refused for a reason other than the chord's circle");
            else if (!arcOnChord(c.points, chordMargin, tolerance(c.centre, c.radius)))
                tally.fail(c, "refused, but the points do not keep to one side of a chord");
            continue;
        }
        const CircleFit& f = fit.value();
        // No exhaustive search follows, because these conditions are enough: a circle that holds
        // all points and has its centre in the hull of its contacts is the one smallest circle.
        std::string why =
            circumscribedCertified(c.points, f.center, f.radius, tolerance(f.center, f.radius));
        if (why.empty())
            tally.certified();
        else
            tally.fail(c, why);
    }
    tally.report("minimum circumscribed");
}

QTEST_GUILESS_MAIN(TestFitProperties)
#include "tst_fitproperties.moc"
