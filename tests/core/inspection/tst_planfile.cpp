/*
 * Runs planToJson() against planFromJson() in memory, and savePlanFile() against readPlanFile() on
 * temporary files. Plans come from a hand-built sample, from table rows and from a seeded
 * generator, and whole plans are compared, so a lost or reordered detail shows. The refusal tables
 * pair a damaged text with a fragment of the message it must cause. The last test builds extreme
 * files and reads them on a second thread under a memory limit and a deadline.
 */
#include "core/inspection/featurekinds.h"
#include "core/inspection/planfile.h"
#include "core/inspection/planlimits.h"
#include "filesizelimit.h"
#include "memorylimit.h"
#include "testfiles.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

// Plan files: what is written reads back as the same plan, and a file that is
// no plan, or a damaged one, is refused with what is wrong with it.
class TestPlanFile : public QObject {
    Q_OBJECT
  private slots:
    void roundTrip();
    void pointNumbersCountFromOne();
    // Qt Test calls the slot ending in _data first, then runs its partner once for each row added
    // there. The two names must match.
    void pointRuns_data();
    void pointRuns();
    void runsRead_data();
    void runsRead();
    void whatTheWindowMakesReadsBack_data();
    void whatTheWindowMakesReadsBack();
    void randomPlansReadBack();
    void savedWholeOrNotAtAll();
    void refused_data();
    void refused();
    void hostileFilesRefusedQuickly_data();
    void hostileFilesRefusedQuickly();
};

namespace {

// Every kind, methods, tolerances and a datum, in the plane Z, X.
Plan fullPlan() {
    // The order of the calls matters, since a feature may take as inputs only features defined
    // before it. Points count from 0 here, though the file counts them from 1.
    Plan plan;
    plan.plane = {AxisZ, AxisX};
    // Takes the method last so that most calls can leave it out; the braces below put the values
    // back in the order of the FeatureDefinition fields, with no tolerances yet.
    const auto add = [&](FeatureKind kind, const char* name, std::vector<qsizetype> points,
                         QStringList inputs = {}, FitMethod method = FitMethod::LeastSquares) {
        plan.features.push_back({kind, name, method, std::move(points), std::move(inputs), {}});
    };
    add(FeatureKind::Line, "L1", {0, 1, 2, 3, 4}, {}, FitMethod::MinimumZone);
    add(FeatureKind::Line, "L2", {5, 6});
    add(FeatureKind::Circle, "C1", {7, 8, 9, 10}, {}, FitMethod::MaximumInscribed);
    // Descending on purpose: a reader or writer that sorted the points would give a plan unequal
    // to this one.
    add(FeatureKind::Circle, "C2", {14, 13, 12, 11}, {}, FitMethod::MinimumCircumscribed);
    add(FeatureKind::Circle, "C3", {15, 16, 17});
    add(FeatureKind::Point, "P1", {18});
    add(FeatureKind::Distance, "D1", {}, {"C1", "C2"});
    add(FeatureKind::Angle, "A1", {}, {"L1", "L2"});
    add(FeatureKind::Intersection, "I1", {}, {"L1", "L2"});
    add(FeatureKind::Midpoint, "M1", {}, {"C1", "P1"});
    add(FeatureKind::BoltCircle, "B1", {}, {"C1", "C2", "C3"});
    // M1 is itself made from C1 and P1, so inputs that are derived features are covered too.
    add(FeatureKind::Distance, "D2", {}, {"M1", "L2"});
    // The indices follow the add() calls above: 2 is C1, 6 is D1, 7 is A1 and 1 is L2. A feature
    // inserted among them shifts these. The three numbers are nominal, upper and lower limit.
    plan.features[2].tolerances[Quantity::Diameter] = {12.0, 0.018, 0.0};
    plan.features[2].tolerances[Quantity::X] = {-0.1, 0.05, -0.05};
    // A third of -0.1 has no short decimal form, so the text must carry enough digits for the very
    // same double to come back.
    plan.features[6].tolerances[Quantity::Length] = {25.4, 0.1, -0.1 / 3.0};
    plan.features[7].tolerances[Quantity::Angle] = {90.0, 0.25, -0.25};
    plan.features[1].tolerances[Quantity::Straightness] = {0.0, 0.01, 0.0};
    plan.datum = Datum{"L1", "I1"};
    return plan;
}

} // namespace

void TestPlanFile::roundTrip() {
    const Plan plan = fullPlan();
    const PlanReading read = planFromJson(planToJson(plan));
    // Comparing the error first puts the reader's message in the log when the plan is refused.
    QCOMPARE(read.error, QString());
    QVERIFY(read.plan);
    QCOMPARE(*read.plan, plan);

    // The other extreme: one feature, no tolerances, no datum and the plane a new Plan starts
    // with.
    Plan plain;
    plain.features.push_back({FeatureKind::Point, "P1", FitMethod::LeastSquares, {0}, {}, {}});
    QCOMPARE(*planFromJson(planToJson(plain)).plan, plain);

    // The same plan once more through the disk, so that saving and opening are covered beside the
    // conversion.
    const QTemporaryDir dir;
    const QString path = dir.filePath("part.kplan");
    QCOMPARE(savePlanFile(path, plan).problem, QString());
    const PlanReading file = readPlanFile(path);
    QVERIFY2(file.plan, qPrintable(file.error));
    QCOMPARE(*file.plan, plan);
}

void TestPlanFile::pointNumbersCountFromOne() {
    Plan plan;
    plan.features.push_back({FeatureKind::Line, "L1", FitMethod::LeastSquares, {0, 9}, {}, {}});
    const QByteArray json = planToJson(plan);
    // simplified() turns each stretch of line breaks and indentation into one blank, so the list
    // matches on one line. The stored points 0 and 9 must appear as 1 and 10.
    QVERIFY2(json.simplified().contains("\"points\": [ 1, 10 ]"), json);
    QVERIFY(json.contains("\"format\": \"kelvot-plan\""));
    QVERIFY(json.contains("\"version\": 1"));
}

namespace {

using Points = std::vector<qsizetype>;

// Numbers from 1 as the list shows them, stored counted from 0.
Points fromOne(std::initializer_list<qsizetype> numbers) {
    Points points;
    for (qsizetype number : numbers)
        points.push_back(number - 1);
    return points;
}

// Both ends are included: 3 to 10 gives the eight stored values 2 to 9. A first number above the
// last gives an empty list.
Points fromOneRange(qsizetype first, qsizetype last) {
    Points points;
    for (qsizetype number = first; number <= last; ++number)
        points.push_back(number - 1);
    return points;
}

// Keeps the order of the parts and neither sorts nor drops repeats, since the order of points is
// part of what the tests compare.
Points joined(std::initializer_list<Points> parts) {
    Points points;
    for (const Points& part : parts)
        points.insert(points.end(), part.begin(), part.end());
    return points;
}

// The list is pasted in unchecked, so a test can place a malformed one in a plan that is otherwise
// complete, and the reader's answer concerns the points alone.
QByteArray circleWithPoints(const QByteArray& points) {
    return R"({"format": "kelvot-plan", "version": 1, "plane": ["X", "Y"], "features": [)"
           R"({"name": "C1", "kind": "circle", "points": )" +
           points + "}]}";
}

} // namespace

void TestPlanFile::pointRuns_data() {
    QTest::addColumn<Points>("points");
    QTest::addColumn<QByteArray>("written");
    QTest::addRow("one run") << fromOneRange(1, 1000) << QByteArray("[[1, 1000]]");
    // Three rising neighbours are the shortest stretch the writer turns into a run; the row below
    // shows that two stay as they are.
    QTest::addRow("three make a run") << fromOne({4, 5, 6}) << QByteArray("[[4, 6]]");
    QTest::addRow("two stay numbers") << fromOne({1, 2, 7}) << QByteArray("[1, 2, 7]");
    QTest::addRow("mixed") << joined({fromOne({1}), fromOneRange(3, 10), fromOne({12})})
                           << QByteArray("[1, [3, 10], 12]");
    QTest::addRow("descending stays numbers")
        << fromOne({10, 9, 8, 7}) << QByteArray("[10, 9, 8, 7]");
    QTest::addRow("runs in any order")
        << joined({fromOneRange(11, 13), fromOneRange(1, 3)}) << QByteArray("[[11, 13], [1, 3]]");
    // 3 does not follow 7, so the run closes as [5, 7]. The pair 3, 4 is too short for a run, and
    // 9 stands alone.
    QTest::addRow("a step back ends a run")
        << fromOne({5, 6, 7, 3, 4, 9}) << QByteArray("[[5, 7], 3, 4, 9]");
    QTest::addRow("gaps stay numbers") << fromOne({1, 3, 5, 7}) << QByteArray("[1, 3, 5, 7]");
}

// Runs shorten the text, and the points read back in their very order.
void TestPlanFile::pointRuns() {
    QFETCH(Points, points);
    QFETCH(QByteArray, written);
    Plan plan;
    plan.features.push_back({FeatureKind::Circle, "C1", FitMethod::LeastSquares, points, {}, {}});
    // A second feature after the runs shows that they leave the rest of the plan intact. Its
    // point, number 2001 in the file, lies above the highest number in the rows.
    plan.features.push_back({FeatureKind::Point, "P1", FitMethod::LeastSquares, {2000}, {}, {}});
    const QByteArray json = planToJson(plan);
    // Parsing the text first compares the lists as values, so the writer's line breaks and
    // indentation play no part.
    const QJsonArray features = QJsonDocument::fromJson(json).object().value("features").toArray();
    QCOMPARE(features[0].toObject().value("points").toArray(),
             QJsonDocument::fromJson(written).array());
    const PlanReading read = planFromJson(json);
    QVERIFY2(read.plan, qPrintable(read.error));
    QCOMPARE(*read.plan, plan);
}

void TestPlanFile::runsRead_data() {
    QTest::addColumn<QByteArray>("points");
    QTest::addColumn<Points>("read");
    QTest::addRow("numbers only, as before") << QByteArray("[3, 1, 2]") << fromOne({3, 1, 2});
    QTest::addRow("mixed") << QByteArray("[1, [3, 6], 12]")
                           << joined({fromOne({1}), fromOneRange(3, 6), fromOne({12})});
    // The writer itself makes no runs this short. A run may begin and end on one number: [2, 2] is
    // the single point 2.
    QTest::addRow("short runs") << QByteArray("[[2, 2], [3, 4]]") << fromOne({2, 3, 4});
    QTest::addRow("a run after a later number")
        << QByteArray("[7, [1, 3]]") << joined({fromOne({7}), fromOneRange(1, 3)});
}

// What other writers may write: runs of any length, beside numbers in any order.
void TestPlanFile::runsRead() {
    QFETCH(QByteArray, points);
    QFETCH(Points, read);
    const PlanReading reading = planFromJson(circleWithPoints(points));
    QVERIFY2(reading.plan, qPrintable(reading.error));
    // The points are compared in order, so [7, [1, 3]] must give 7, 1, 2, 3 and not a sorted list.
    QCOMPARE(reading.plan->features.at(0).points, read);
}

void TestPlanFile::whatTheWindowMakesReadsBack_data() {
    QTest::addColumn<Plan>("plan");
    // Wraps one feature in a plan with no datum. The feature comes by value, so `reversed` below
    // stays usable after being passed.
    const auto withFeature = [](FeatureDefinition feature) {
        Plan plan;
        plan.features.push_back(std::move(feature));
        return plan;
    };
    // Features that probing leaves: one just started, one finished early.
    QTest::addRow("a circle just started")
        << withFeature({FeatureKind::Circle, "C1", FitMethod::LeastSquares, {}, {}, {}});
    // Two points are too few to fix a circle, yet the reader must take them; whether a fit is
    // possible is not its question.
    QTest::addRow("a circle of two points")
        << withFeature({FeatureKind::Circle, "C7", FitMethod::MinimumZone, {4, 5}, {}, {}});
    QTest::addRow("a line of one point")
        << withFeature({FeatureKind::Line, "L2", FitMethod::LeastSquares, {9}, {}, {}});
    // A tolerance half typed in: its lower limit set before its upper one.
    FeatureDefinition reversed{FeatureKind::Point, "P1", FitMethod::LeastSquares, {0}, {}, {}};
    // Nominal 10, upper limit 0, lower limit 0.01: the lower one lies above the upper one, and the
    // reader must not refuse or swap them.
    reversed.tolerances[Quantity::X] = {10.0, 0.0, 0.01};
    QTest::addRow("tolerance limits reversed") << withFeature(reversed);
    // The top of the range 1 to 999999 that the reader's message on names gives; refused_data()
    // holds the first number beyond it.
    QTest::addRow("the highest name")
        << withFeature({FeatureKind::Point, "P999999", FitMethod::LeastSquares, {0}, {}, {}});
}

// Whatever the window can make of a plan, Kelvot reads back to the same plan.
void TestPlanFile::whatTheWindowMakesReadsBack() {
    QFETCH(Plan, plan);
    const PlanReading read = planFromJson(planToJson(plan));
    // Stops with the reader's message before the optional is dereferenced.
    QVERIFY2(read.plan, qPrintable(read.error));
    QCOMPARE(*read.plan, plan);
}

namespace {

// Random plans of every kind of feature, as an inspection can hold them:
// points in any order, runs and gaps, fewer points than a fit needs,
// tolerances of any finite values, reversed ones too, and a datum.
class PlanMaker {
  public:
    // The plans follow from the seed and the order of the draws. Adding, removing or moving one
    // draw changes the plans made after it.
    explicit PlanMaker(quint32 seed) : m_random(seed) {}

    // Features come before the datum, because the datum picks its line and origin from them. Names
    // need to differ only within one plan, so the used ones are forgotten at the start.
    Plan make() {
        Plan plan;
        const int first = int(m_random.bounded(4));
        // The second axis is one to three steps after the first, round a ring of four, so the two
        // never coincide. With first 3 and a draw of 2 it is (3 + 1 + 2) % 4 = 2.
        plan.plane = {AxisId(first), AxisId((first + 1 + int(m_random.bounded(3))) % 4)};
        m_used.clear();
        // From 0 to 11 attempts, so the empty plan occurs as well.
        const int count = int(m_random.bounded(12));
        for (int i = 0; i < count; ++i)
            addFeature(plan);
        addDatum(plan);
        return plan;
    }

  private:
    // Gives 0 to n - 1. n must be above 0, which the callers ensure by looking at the size of a
    // list before they draw from it.
    int below(int n) { return int(m_random.bounded(n)); }

    // Half the draws take a number from 1 to 9, so repeats are common and the loop has to draw
    // again. The other half spans the range up to nameNumber, which leaves free names when the
    // small ones are used up.
    QString freshName(FeatureKind kind) {
        QString name;
        do
            name = kindLetter(kind) +
                   QString::number(below(2) ? 1 + below(9) : 1 + below(PlanLimits::nameNumber));
        while (m_used.contains(name));
        m_used.insert(name);
        return name;
    }

    std::vector<qsizetype> points() {
        std::vector<qsizetype> points;
        // Two starts in three lie below 50, the others anywhere up to near the limit. The 100 held
        // back leave room for the at most eleven steps of one that follow.
        qsizetype next = below(3) ? below(50) : below(PlanLimits::pointNumber - 100);
        for (int n = below(12); n > 0; --n) {
            // The reader refuses a point named twice in a feature, so a repeat is skipped and the
            // list may end up shorter than n. Starting at 7, a step on and a step back give 7, 8
            // and then a second 7, which is dropped.
            if (std::find(points.begin(), points.end(), next) == points.end())
                points.push_back(next);
            // Mostly consecutive, as probing takes them; sometimes back or far.
            const int step = below(6);
            // Draws 0 to 2 go one on, 3 goes one back but not below 0, and 4 and 5 jump to a point
            // from 0 to 199. Long runs, steps back and gaps all arise this way.
            next = step < 3 ? next + 1 : step == 3 ? std::max<qsizetype>(0, next - 1) : below(200);
        }
        return points;
    }

    // Mixes thousandths from -0.05 to 0.049, very large and very small magnitudes, whole numbers
    // and ordinary fractions. The results are finite, as JSON has no way to write infinity or NaN.
    double value() {
        switch (below(5)) {
        case 0:
            return double(below(100)) / 1000.0 - 0.05;
        case 1:
            return m_random.generateDouble() * 1e300;
        case 2:
            return -m_random.generateDouble() * 1e-300;
        case 3:
            return double(below(1000));
        default:
            return (m_random.generateDouble() - 0.5) * 100.0;
        }
    }

    // Inputs of earlier features that make `kind`, or none.
    QStringList inputsFor(const Plan& plan, FeatureKind kind) {
        // The pointers lead into plan.features and hold only while that vector does not grow. The
        // function returns names, not pointers, so the caller may append afterwards.
        std::vector<const FeatureDefinition*> lines, pointLike, circles, any;
        for (const FeatureDefinition& f : plan.features) {
            if (f.kind == FeatureKind::Line)
                lines.push_back(&f);
            if (isPointLike(f.kind))
                pointLike.push_back(&f);
            if (f.kind == FeatureKind::Circle)
                circles.push_back(&f);
            if (f.kind == FeatureKind::Line || isPointLike(f.kind))
                any.push_back(&f);
        }
        // Two different features, or an empty list when there are fewer than two. b lies 1 to size
        // - 1 places after a, round the ring: with three features, a = 2 and a draw of 1, b is (2
        // + 1 + 1) % 3 = 1.
        const auto two = [&](const std::vector<const FeatureDefinition*>& from) {
            if (from.size() < 2)
                return QStringList();
            const int a = below(int(from.size()));
            const int b = (a + 1 + below(int(from.size()) - 1)) % int(from.size());
            return QStringList{from[std::size_t(a)]->name, from[std::size_t(b)]->name};
        };
        switch (kind) {
        case FeatureKind::Distance:
            return two(any);
        case FeatureKind::Angle:
        case FeatureKind::Intersection:
            return two(lines);
        case FeatureKind::Midpoint:
            return two(pointLike);
        // Bolt circles end up here. The first three circles are taken without a draw, as fewer do
        // not make one, and each further circle joins by the toss of a coin.
        default: {
            if (circles.size() < 3)
                return {};
            QStringList names;
            for (const FeatureDefinition* circle : circles)
                if (names.size() < 3 || below(2))
                    names.append(circle->name);
            return names;
        }
        }
    }

    void addFeature(Plan& plan) {
        // The eight kinds are those fullPlan() uses. The cast relies on their values running from
        // 0 to 7, so a new kind needs a higher bound here to be drawn.
        const FeatureKind kind = FeatureKind(below(8));
        FeatureDefinition feature{kind, {}, FitMethod::LeastSquares, {}, {}, {}};
        if (isProbed(kind)) {
            feature.points = points();
        } else {
            // A derived feature is given up when the plan does not hold suitable inputs yet, so a
            // plan may have fewer features than attempts.
            feature.inputs = inputsFor(plan, kind);
            if (feature.inputs.isEmpty())
                return;
        }
        // A drawn method the kind does not have is ignored, and the feature keeps least squares.
        const FitMethod method = FitMethod(below(4));
        if (hasMethod(kind, method))
            feature.method = method;
        // About one quantity in three gets a tolerance. Its three values are drawn independently,
        // so a lower limit above the upper one is common.
        for (Quantity quantity : quantitiesOf(kind))
            if (below(3) == 0)
                feature.tolerances[quantity] = {value(), value(), value()};
        // Named last, so that an attempt given up above uses no name.
        feature.name = freshName(kind);
        plan.features.push_back(std::move(feature));
    }

    void addDatum(Plan& plan) {
        QStringList lines, origins;
        for (const FeatureDefinition& f : plan.features) {
            if (f.kind == FeatureKind::Line)
                lines.append(f.name);
            if (isPointLike(f.kind))
                origins.append(f.name);
        }
        // The coin is tossed last: a plan without a line or without an origin gets no datum and
        // spends no draw on it.
        if (!lines.isEmpty() && !origins.isEmpty() && below(2))
            plan.datum =
                Datum{lines[below(int(lines.size()))], origins[below(int(origins.size()))]};
    }

    QRandomGenerator m_random;
    QSet<QString> m_used;
};

} // namespace

// The round trip as a property: random plans written and read back are the
// same, and written again give the same text.
void TestPlanFile::randomPlansReadBack() {
    // Fixed, so that a failure can be repeated; the messages give the seed and the round. One
    // generator serves all rounds, so reaching plan n means making the ones before it as well.
    constexpr quint32 seed = 29;
    PlanMaker maker(seed);
    for (int round = 0; round < 3000; ++round) {
        const Plan plan = maker.make();
        const QByteArray json = planToJson(plan);
        const PlanReading read = planFromJson(json);
        QVERIFY2(read.plan, qPrintable(QString("seed %1, plan %2: %3\n%4")
                                           .arg(seed)
                                           .arg(round)
                                           .arg(read.error, QString::fromUtf8(json))));
        QVERIFY2(*read.plan == plan, qPrintable(QString("seed %1, plan %2 read back otherwise:\n%3")
                                                    .arg(seed)
                                                    .arg(round)
                                                    .arg(QString::fromUtf8(json))));
        // The text is compared too, since equal plans may still differ in it: 0.0 and -0.0 are
        // equal as numbers but not as text.
        QCOMPARE(planToJson(*read.plan), json);
    }
}

void TestPlanFile::savedWholeOrNotAtAll() {
    const QTemporaryDir dir;
    const QString path = dir.filePath("part.kplan");
    // An older file is already there, so the save has to replace it and not merely create one.
    QVERIFY(writeFile(path, "an older plan"));
    QCOMPARE(savePlanFile(path, fullPlan()).problem, QString());
    QCOMPARE(*readPlanFile(path).plan, fullPlan());
    // Nothing else may be left in the folder, such as a temporary file beside the plan.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"part.kplan"});

    // A folder in the file's place is reported and stays as it is.
    const QString folder = dir.filePath("folder.kplan");
    QVERIFY(QDir().mkdir(folder));
    QCOMPARE(savePlanFile(folder, fullPlan()).problem, QString("Is a directory"));
    QVERIFY(QFileInfo(folder).isDir());

    // A medium that fills up: the plan saved before stays whole, also when
    // the new one is a few bytes written at once.
    const QByteArray saved = readFile(path);
    Plan small;
    small.features.push_back({FeatureKind::Point, "P1", FitMethod::LeastSquares, {0}, {}, {}});
    {
        // The small plan takes more than 64 bytes, so the save has to fail. The inner block ends
        // the life of the limit before the checks that follow.
        const FileSizeLimit full(64);
        QCOMPARE(savePlanFile(path, small).problem, QString("File too large"));
    }
    // A failed save must leave both the old bytes and the list of files in the folder as they
    // were.
    QCOMPARE(readFile(path), saved);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"part.kplan"});

    QVERIFY(readPlanFile(dir.filePath("missing.kplan")).error.contains("cannot open"));
}

void TestPlanFile::refused_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error");
    // Ends in a comma and a blank so that members can follow directly. The row without features
    // chops those two characters off and closes the object.
    const QByteArray head = R"({"format": "kelvot-plan", "version": 1, "plane": ["X", "Y"], )";
    const QByteArray line = R"({"name": "L1", "kind": "line", "points": [1, 2]})";
    const QByteArray circle = R"({"name": "C1", "kind": "circle", "points": [3, 4, 5]})";
    // `rest` lands between the feature list and the closing brace, which is where the datum rows
    // add their member.
    const auto withFeatures = [&](const QByteArray& features, const QByteArray& rest = "") {
        return head + R"("features": [)" + features + "]" + rest + "}";
    };
    QTest::addRow("not JSON") << QByteArray("X 1.000 Y 2.000\r\n") << "not JSON";
    // Removes the last point number and the four brackets after it, so the text breaks off inside
    // the point list.
    QTest::addRow("cut off") << withFeatures(line).chopped(5) << "not JSON";
    QTest::addRow("a list") << QByteArray("[1, 2]") << "no \"format\" key";
    QTest::addRow("no format") << QByteArray(R"({"version": 1})") << "no \"format\" key";
    QTest::addRow("foreign format")
        << QByteArray(R"({"format": "other", "version": 1})") << "format is not \"kelvot-plan\"";
    // The plane is missing here as well, yet the message must name the version: a file of a newer
    // format is to be reported as that and not as damaged.
    QTest::addRow("newer version")
        << QByteArray(R"({"format": "kelvot-plan", "version": 2})") << "version 2";
    QTest::addRow("no version") << QByteArray(R"({"format": "kelvot-plan"})")
                                << "\"version\" is missing";
    QTest::addRow("no plane") << QByteArray(R"({"format": "kelvot-plan", "version": 1})")
                              << "the key \"plane\" is missing";
    QTest::addRow("same axis twice")
        << QByteArray(R"({"format": "kelvot-plan", "version": 1, "plane": ["X", "X"]})")
        << "\"plane\" is not two different axes";
    QTest::addRow("unknown axis")
        << QByteArray(R"({"format": "kelvot-plan", "version": 1, "plane": ["X", "Q"]})")
        << "\"plane\" is not two different axes";
    QTest::addRow("no features") << head.chopped(2) + "}"
                                 << "the key \"features\" is missing";
    QTest::addRow("features not a list") << head + R"("features": {}})"
                                         << "\"features\" is not a list";
    QTest::addRow("kind missing") << withFeatures(R"({"name": "L1", "points": [1, 2]})")
                                  << "feature 1 (L1): the key \"kind\" is missing";
    // Features are numbered from 1 in messages, with the name in parentheses when it could be
    // read.
    QTest::addRow("kind not a text") << withFeatures(line + R"(, {"name": "X1", "kind": 3})")
                                     << "feature 2 (X1): \"kind\" is not a text";
    QTest::addRow("unknown kind") << withFeatures(R"({"name": "S1", "kind": "spline"})")
                                  << "feature 1 (S1): \"spline\" is no kind of feature";
    QTest::addRow("name missing") << withFeatures(R"({"kind": "line", "points": [1, 2]})")
                                  << "feature 1: the key \"name\" is missing";
    QTest::addRow("name used twice") << withFeatures(line + "," + line)
                                     << "feature 2 (L1): the name is used by an earlier feature";
    QTest::addRow("points missing") << withFeatures(R"({"name": "C1", "kind": "circle"})")
                                    << "feature 1 (C1): the key \"points\" is missing";
    QTest::addRow("point number 0")
        << withFeatures(R"({"name": "L1", "kind": "line", "points": [0, 1]})")
        << "feature 1 (L1): \"points\" holds something other than a point number";
    QTest::addRow("point named twice")
        << withFeatures(R"({"name": "L1", "kind": "line", "points": [2, 2]})")
        << "point 2 is named twice";
    QTest::addRow("point number beyond any list")
        << withFeatures(R"({"name": "P1", "kind": "point", "points": [1000000001]})")
        << "feature 1 (P1): \"points\" holds something other than a point number";
    const QString notAPoint = "feature 1 (C1): \"points\" holds something other than a point "
                              "number from 1 or a run [first, last] of them";
    QTest::addRow("number not whole") << circleWithPoints("[1, 2.5, 3]") << notAPoint;
    QTest::addRow("number as text") << circleWithPoints(R"([1, 2, "3"])") << notAPoint;
    QTest::addRow("run of one number") << circleWithPoints("[[1], 2, 3]") << notAPoint;
    QTest::addRow("run of three numbers") << circleWithPoints("[[1, 2, 3]]") << notAPoint;
    QTest::addRow("empty run") << circleWithPoints("[[], 1, 2, 3]") << notAPoint;
    QTest::addRow("run from 0") << circleWithPoints("[[0, 3]]") << notAPoint;
    QTest::addRow("run to a number not whole") << circleWithPoints("[[1, 3.5]]") << notAPoint;
    QTest::addRow("run of texts") << circleWithPoints(R"([["1", "3"]])") << notAPoint;
    QTest::addRow("run in a run") << circleWithPoints("[[[1, 2], 3]]") << notAPoint;
    QTest::addRow("run reversed")
        << circleWithPoints("[1, [5, 3]]")
        << "feature 1 (C1): \"points\" holds the run [5, 3], whose first number lies above its "
           "last";
    QTest::addRow("runs overlapping")
        << circleWithPoints("[[1, 5], [4, 8]]") << "feature 1 (C1): point 4 is named twice";
    QTest::addRow("number inside a run")
        << circleWithPoints("[[1, 5], 3]") << "point 3 is named twice";
    const QString tooMany = "the plan names more than 1000000 points and inputs in all";
    // Two different refusals: 1e15 is no point number at all, while 10000000 in the next row is
    // one, but its run names more points than a plan may hold.
    QTest::addRow("run beyond any list") << circleWithPoints("[[1, 1e15]]") << notAPoint;
    QTest::addRow("run beyond the points a plan names")
        << circleWithPoints("[[1, 10000000]]") << "feature 1 (C1): " + tooMany;
    // The limit counts over the whole plan: 600000 points in C1 and 400001 in C2 make 1000001, one
    // too many, though each run alone would pass.
    QTest::addRow("runs beyond the points a plan names together")
        << withFeatures(R"({"name": "C1", "kind": "circle", "points": [[1, 600000]]},
                           {"name": "C2", "kind": "circle", "points": [[600001, 1000001]]})")
        << "feature 2 (C2): " + tooMany;
    // One feature beyond the limit of 10000. The comma after the last one is chopped off below, or
    // the text would be refused as no JSON.
    QByteArray circles;
    for (int n = 1; n <= 10001; ++n)
        circles += QString(R"({"name": "C%1", "kind": "circle", "points": []},)").arg(n).toUtf8();
    QTest::addRow("more features than a plan holds")
        << withFeatures(circles.chopped(1)) << "the plan has more than 10000 features";
    // The list of zeros is no feature either, but the sheer number of values must be what the
    // reader reports.
    QTest::addRow("far too many values")
        << withFeatures("{\"name\": \"P1\", \"kind\": \"point\", \"points\": [1]}, [" +
                        QByteArray("0,").repeated(2000000) + "0]")
        << "far larger than a plan may be";
    const auto named = [&](const char* name, const char* kind) {
        return withFeatures(QByteArray(R"({"name": ")") + name + R"(", "kind": ")" + kind +
                            R"(", "points": [1, 2, 3]})");
    };
    const QString circleName = "the name is not C and a number from 1 to 999999";
    QTest::addRow("name of another kind") << named("L1", "circle") << circleName;
    QTest::addRow("name in lower case") << named("c1", "circle") << circleName;
    QTest::addRow("name number 0") << named("C0", "circle") << circleName;
    QTest::addRow("name with a leading zero") << named("C01", "circle") << circleName;
    QTest::addRow("name number too large") << named("C1000000", "circle") << circleName;
    // One more than the largest 32-bit int, so a conversion to int cannot hold it; it must be
    // refused like other bad names.
    QTest::addRow("name number beyond an int") << named("C2147483648", "circle") << circleName;
    QTest::addRow("name with a sign") << named("C-1", "circle") << circleName;
    QTest::addRow("name with more after the number") << named("C1a", "circle") << circleName;
    // Unicode counts this character, the Arabic-Indic digit one, as a digit, so a check by
    // character class would let it through.
    QTest::addRow("name with a digit of another script")
        << named("C\u0661", "circle") << circleName;
    // The temporary array lives to the end of the statement, and named() has copied its letters by
    // then.
    QTest::addRow("name of a thousand letters")
        << named(QByteArray(1000, 'C').constData(), "circle") << circleName;
    // A QJsonObject holds a key once, so a repeated key would vanish without a word if the reader
    // did not look for it.
    QTest::addRow("key twice at the top") << head + R"("features": [], "plane": ["X", "Y"]})"
                                          << "the key \"plane\" appears twice in one object";
    QTest::addRow("key twice in a feature")
        << withFeatures(R"({"name": "C1", "kind": "circle", "points": [1, 2, 3], "points": [4]})")
        << "the key \"points\" appears twice in one object";
    QTest::addRow("key twice in a tolerance")
        << withFeatures(R"({"name": "C1", "kind": "circle", "points": [1, 2, 3], "tolerances":
                            {"x": {"nominal": 1, "upper": 0.1, "lower": 0, "upper": 5}}})")
        << "the key \"upper\" appears twice in one object";
    // The raw string leaves the escape for the JSON reader. It stands for the letter a, so both
    // keys are "name" once decoded.
    QTest::addRow("key twice, once escaped")
        << withFeatures(R"({"name": "C1", "kind": "circle", "n\u0061me": "C2", "points": [1]})")
        << "the key \"name\" appears twice in one object";
    QTest::addRow("method of another kind")
        << withFeatures(
               R"({"name": "L1", "kind": "line", "method": "maximum-inscribed", "points": [1, 2]})")
        << "\"maximum-inscribed\" is no method for a line";
    QTest::addRow("input not there")
        << withFeatures(circle + R"(, {"name": "D1", "kind": "distance", "inputs": ["C1", "C9"]})")
        << "feature 2 (D1): \"C9\" is not a feature defined before it";
    // C1 does exist, but further down. Taking inputs only from earlier features also rules out
    // circles of features that depend on each other.
    QTest::addRow("input defined after it")
        << withFeatures(R"({"name": "D1", "kind": "distance", "inputs": ["C1", "L1"]}, )" + circle +
                        "," + line)
        << "feature 1 (D1): \"C1\" is not a feature defined before it";
    // Both inputs are there and come earlier; what fails is that a circle and a line do not make
    // an angle.
    QTest::addRow("inputs of the wrong kinds")
        << withFeatures(circle + "," + line +
                        R"(, {"name": "A1", "kind": "angle", "inputs": ["C1", "L1"]})")
        << "feature 3 (A1): C1, L1 do not make an angle";
    QTest::addRow("tolerance of a value the kind has not")
        << withFeatures(R"({"name": "L1", "kind": "line", "points": [1, 2],
                            "tolerances": {"diameter": {"nominal": 1, "upper": 0, "lower": 0}}})")
        << "a line has no value \"diameter\"";
    QTest::addRow("tolerance without its upper limit")
        << withFeatures(R"({"name": "C1", "kind": "circle", "points": [1, 2, 3],
                            "tolerances": {"diameter": {"nominal": 1, "lower": 0}}})")
        << "feature 1 (C1): tolerance \"diameter\": the key \"upper\" is missing";
    // C1 would do as the origin, so the message must single out its use as the line.
    QTest::addRow("datum of a circle as line")
        << withFeatures(circle + "," + line, R"(, "datum": {"line": "C1", "origin": "C1"})")
        << "datum: \"C1\" is not a line of the plan";
    QTest::addRow("datum origin missing")
        << withFeatures(circle + "," + line, R"(, "datum": {"line": "L1"})")
        << "datum: the key \"origin\" is missing";
}

void TestPlanFile::refused() {
    QFETCH(QByteArray, json);
    QFETCH(QString, error);
    const PlanReading read = planFromJson(json);
    QVERIFY(!read.plan);
    // The table holds fragments, so the wording around them may change without breaking a row.
    QVERIFY2(read.error.contains(error), qPrintable(read.error));

    // From a file, the same.
    const QTemporaryDir dir;
    const QString path = dir.filePath("damaged.kplan");
    QVERIFY(writeFile(path, json));
    QVERIFY(readPlanFile(path).error.contains(error));
}

namespace {

// A file of `size` bytes that hold `bytes` again and again.
bool writeRepeated(const QString& path, const QByteArray& bytes, qint64 size) {
    // `bytes` must hold from one byte to 1 MiB: an empty array would divide by zero, and a longer
    // one would give an empty block with which the loop never advances.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block = bytes.repeated(qsizetype((1 << 20) / bytes.size()));
    // The last block is cut to fit. For 2.5 MiB of a one-byte pattern the writes are 1, 1 and 0.5
    // MiB, and `written` then stands at 3 MiB and ends the loop.
    for (qint64 written = 0; written < size; written += block.size())
        if (file.write(block.first(std::min<qint64>(block.size(), size - written))) < 0)
            return false;
    return true;
}

} // namespace

void TestPlanFile::hostileFilesRefusedQuickly_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::addRow("a pipe") << "pipe.kplan"
                            << "not a regular file";
    QTest::addRow("an endless device") << "/dev/zero"
                                       << "not a regular file";
    QTest::addRow("a folder") << "folder.kplan"
                              << "Is a directory";
    // The run of C1 reaches 1000000 points, the most a plan may name, so the reader has to stop at
    // C2 and not unfold all ten.
    QTest::addRow("ten million points in 382 bytes") << "runs.kplan"
                                                     << "the plan names more than 1000000 points";
    QTest::addRow("a million one-point features") << "features.kplan"
                                                  << "far larger than a plan";
    QTest::addRow("twenty thousand chained midpoints") << "midpoints.kplan"
                                                       << "the plan has more than 10000 features";
    QTest::addRow("larger than any plan") << "large.kplan"
                                          << "far too large for a plan";
}

// Files that froze, flooded or stalled the reader: each is refused at once,
// within a bounded amount of memory. The deadline is one that only a hang
// misses; the real times are in bench/plan_bench.
void TestPlanFile::hostileFilesRefusedQuickly() {
    QFETCH(QString, name);
    QFETCH(QString, error);
    const QTemporaryDir dir;
    // A name with a leading slash is taken as it stands, for the device; the others lie in the
    // temporary folder.
    const QString path = name.startsWith('/') ? name : dir.filePath(name);
    // The pipe and the folder are made for every row, though just one row reads each of them.
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("pipe.kplan")).constData(), 0600) == 0);
    QVERIFY(QDir(dir.path()).mkdir("folder.kplan"));
    const QByteArray head = R"({"format":"kelvot-plan","version":1,"plane":["X","Y"],"features":[)";
    if (name == "runs.kplan") {
        QByteArray runs;
        for (int n = 0; n < 10; ++n)
            runs += QString(R"({"name":"C%1","kind":"circle","points":[[%2,%3]]},)")
                        .arg(n + 1)
                        .arg(n * 1000000 + 1)
                        .arg((n + 1) * 1000000)
                        .toUtf8();
        QVERIFY(writeFile(path, head + runs.chopped(1) + "]}"));
    } else if (name == "features.kplan") {
        QByteArray features = head;
        for (int n = 1; n <= 1000000; ++n)
            features += R"({"name":"P)" + QByteArray::number(n) + R"(","kind":"point","points":[)" +
                        QByteArray::number(n) + "]},";
        QVERIFY(writeFile(path, features.chopped(1) + "]}"));
    } else if (name == "midpoints.kplan") {
        QByteArray features = head + R"({"name":"P1","kind":"point","points":[1]},)" +
                              R"({"name":"P2","kind":"point","points":[2]},)" +
                              R"({"name":"M1","kind":"midpoint","inputs":["P1","P2"]})";
        // Each midpoint takes the one before it, M2 from M1, M3 from M2, so the chain is as deep
        // as the list is long.
        for (int n = 2; n <= 20000; ++n)
            features += QString(R"(,{"name":"M%1","kind":"midpoint","inputs":["M%2","P1"]})")
                            .arg(n)
                            .arg(n - 1)
                            .toUtf8();
        QVERIFY(writeFile(path, features + "]}"));
    } else if (name == "large.kplan") {
        // One byte above the size limit and nothing but blanks, so the size has to be the reason
        // given.
        QVERIFY(writeRepeated(path, " ", PlanLimits::fileBytes + 1));
    }

    // Set after the files are built, as the text for a million features takes much memory itself.
    // The limit is 256 MiB.
    const MemoryLimit memory(256 << 20);
    // The lambda holds `path` by reference, so the thread must end before this function does. The
    // future from std::async sees to that: its destructor waits for the reader.
    auto reading = std::async(std::launch::async, [&] { return readPlanFile(path); });
    const bool returned = reading.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    if (!returned) {
        // A reader stuck on the pipe gets its end of file.
        const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    QVERIFY(returned);
    // get() also rethrows what the reader threw, so running out of memory there fails the test
    // too.
    const PlanReading read = reading.get();
    QVERIFY(!read.plan);
    QVERIFY2(read.error.contains(error), qPrintable(read.error));
}

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestPlanFile)
#include "tst_planfile.moc"
