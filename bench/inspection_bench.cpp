// The inspection's cost per take and per opened plan, each figure beside its
// bound: (a) a take with a plan of 20 features of 1,000 points each, as the
// next part is measured by the plan and while a feature of 1,000 points is
// probed, timing pointAppended and the reading of every result it changed;
// while probing also the plan's text made for the journal at every take, its
// size, and the take through a real document whose journal keeps the point
// and that text;
// (b) a plan of 100 features opened over a 100,000-point list until every
// result is computed. The figures are the thread's processor time, so that
// other work on a shared machine counts as little as it can; the worst
// wall-clock time stands beside them.

#include "core/inspection/inspection.h"
#include "core/inspection/planfile.h"
#include "core/record/pointdocument.h"
#include "core/settings/settings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ctime>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <numeric>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double takeBoundMs = 1.0;
constexpr double openBoundMs = 200.0;
// The plan's text in the journal at each take while probing: small and the
// same whatever the number of points.
constexpr double planTextBoundKb = 16.0;
// A take through the document: the point and the plan each written and
// synchronised in the journal, so mostly the disk's time.
constexpr double journalTakeBoundMs = 50.0;

// A feature's points: a bore of 20 mm or a face 100 mm long, far from the
// origin, with 1 um of noise, as texts of three decimals.
std::vector<QByteArray> featureLines(int feature, int count, std::mt19937_64& random) {
    std::normal_distribution<double> noise(0.0, 0.001);
    std::vector<QByteArray> lines;
    const double x0 = 3000.0 + 150.0 * feature;
    for (int i = 0; i < count; ++i) {
        double x = 0.0;
        double y = 0.0;
        if (feature % 2 == 0) {
            const double t = 2 * std::numbers::pi * i / count;
            x = x0 + (10.0 + noise(random)) * std::cos(t);
            y = -2000.0 + (10.0 + noise(random)) * std::sin(t);
        } else {
            x = x0 + 100.0 * i / count;
            y = -2000.0 + 0.2 * x / 100.0 + noise(random);
        }
        lines.push_back(QByteArray::number(x, 'f', 3) + ' ' + QByteArray::number(y, 'f', 3));
    }
    return lines;
}

// A plan of features of `points` points each, taken one after another.
Plan planOf(int features, int points) {
    Plan plan;
    for (int f = 0; f < features; ++f) {
        FeatureDefinition feature;
        feature.kind = f % 2 == 0 ? FeatureKind::Circle : FeatureKind::Line;
        feature.name = QString("%1%2").arg(f % 2 == 0 ? 'C' : 'L').arg(f / 2 + 1);
        for (int i = 0; i < points; ++i)
            feature.points.push_back(qsizetype(f) * points + i);
        feature.tolerances[f % 2 == 0 ? Quantity::Diameter : Quantity::Straightness] = {
            f % 2 == 0 ? 20.0 : 0.0, 0.01, -0.01};
        plan.features.push_back(feature);
    }
    return plan;
}

std::vector<QByteArray> partLines(int features, int points, std::mt19937_64& random) {
    std::vector<QByteArray> lines;
    for (int f = 0; f < features; ++f)
        for (QByteArray& line : featureLines(f, points, random))
            lines.push_back(std::move(line));
    return lines;
}

double cpuNowMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// A span of work in processor and wall-clock time.
class Stopwatch {
  public:
    double cpuMs() const { return cpuNowMs() - m_cpu; }
    double wallMs() const {
        return std::chrono::duration<double, std::milli>(Clock::now() - m_wall).count();
    }

  private:
    double m_cpu = cpuNowMs();
    Clock::time_point m_wall = Clock::now();
};

// Reads what the window reads of a changed result.
double readResult(const FeatureResult& result) {
    double sum = 0.0;
    for (const QuantityValue& value : result.values)
        sum +=
            value.value + (value.check && value.check->ok() ? value.check->value().deviation : 0);
    return sum + double(result.residuals.size());
}

struct Time {
    double cpu = 0.0;
    double wall = 0.0;
};

struct TakeFigures {
    double median = 0.0;
    double worst = 0.0;
    double worstWall = 0.0;
};

TakeFigures figuresOf(std::vector<Time> times) {
    std::sort(times.begin(), times.end(), [](Time a, Time b) { return a.cpu < b.cpu; });
    double worstWall = 0.0;
    for (Time time : times)
        worstWall = std::max(worstWall, time.wall);
    return {times[times.size() / 2].cpu, times.back().cpu, worstWall};
}

// Times each take: the point appended, pointAppended, and every changed result
// read; with `planTexts`, also the plan's text for the journal, kept there.
std::vector<Time> timeTakes(PointList& list, Inspection& inspection,
                            const std::vector<QByteArray>& lines, std::vector<Time>* fills,
                            std::vector<QByteArray>* planTexts = nullptr) {
    std::vector<qsizetype> changed;
    QObject::connect(&inspection, &Inspection::featureChanged,
                     [&](qsizetype index) { changed.push_back(index); });
    std::vector<Time> times;
    volatile double sink = 0.0;
    for (const QByteArray& line : lines) {
        changed.clear();
        const Stopwatch watch;
        list.append(line);
        inspection.pointAppended();
        for (qsizetype index : changed)
            sink = sink + readResult(inspection.result(index));
        if (planTexts)
            planTexts->push_back(planToJson(inspection.plan()));
        times.push_back({watch.cpuMs(), watch.wallMs()});
        if (fills && !changed.empty())
            fills->push_back(times.back());
    }
    QObject::disconnect(&inspection, &Inspection::featureChanged, nullptr, nullptr);
    return times;
}

void print(const char* what, TakeFigures figures, double bound) {
    std::printf("%-64s median %7.3f ms  worst %7.3f ms  (bound %.0f ms)  worst wall %7.3f ms\n",
                what, figures.median, figures.worst, bound, figures.worstWall);
}

void nextPartTakes(std::mt19937_64& random) {
    const std::vector<QByteArray> lines = partLines(20, 1000, random);
    PointList list;
    Inspection inspection;
    inspection.setPoints(&list);
    inspection.setPlan(planOf(20, 1000));
    std::vector<Time> fills;
    const TakeFigures all = figuresOf(timeTakes(list, inspection, lines, &fills));
    print("(a) next part by a plan of 20 x 1,000 points, every take", all, takeBoundMs);
    print("    the 20 takes that fill a feature of 1,000 points", figuresOf(fills), takeBoundMs);
}

void printSizes(const char* what, std::vector<qsizetype> sizes) {
    std::sort(sizes.begin(), sizes.end());
    std::printf("%-64s median %7.1f KB  worst %7.1f KB  (bound %.0f KB)  in all %.1f MB\n", what,
                double(sizes[sizes.size() / 2]) / 1024, double(sizes.back()) / 1024,
                planTextBoundKb,
                double(std::accumulate(sizes.begin(), sizes.end(), qsizetype(0))) / (1 << 20));
}

// No questions: none comes up while points are taken.
class NoQuestions : public UserPrompts {
  public:
    Answer message(const QString&, const QString&, Buttons, Icon) override { return Answer::Ok; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
};

// Probing as the window does it through a document: each point taken into
// the list and its journal, then the plan's text of that take journalled.
// The figures are wall-clock times, the journal being synchronised to disk.
void journalTakes(const std::vector<QByteArray>& lines, const std::vector<QByteArray>& planTexts) {
    const QTemporaryDir dir;
    Settings settings;
    settings.assign({2, 9600, "COM1", OutputFormat::TextDecimalPoint, Language::English, {}});
    NoQuestions prompts;
    PointDocument document(settings, prompts);
    document.setStartDir(dir.path() + '/');
    document.newList();
    std::vector<Time> times;
    std::vector<qsizetype> records;
    for (std::size_t i = 0; i < planTexts.size(); ++i) {
        const QList<QByteArray> values = lines[i].split(' ');
        const Stopwatch watch;
        document.addPoint({values[0], values[1], "", ""});
        const qint64 before = QFileInfo(document.journalFileName()).size();
        document.journalPlan({planTexts[i], {}, false, {}});
        const double wall = watch.wallMs();
        records.push_back(QFileInfo(document.journalFileName()).size() - before);
        times.push_back({wall, wall});
    }
    if (!document.journalProtected())
        std::printf("the journal could not be written: %s\n",
                    qPrintable(document.journalProblem()));
    printSizes("    the plan's record in a document's journal, at each take", records);
    print("    a take through the document: point and plan journalled (wall)", figuresOf(times),
          journalTakeBoundMs);
}

void probingTakes(std::mt19937_64& random) {
    // 19 features measured, a 20th probed: its 1,001st to 1,500th point.
    const std::vector<QByteArray> lines = partLines(20, 1000, random);
    PointList list;
    for (std::size_t i = 0; i < 19'000; ++i)
        list.append(lines[i]);
    Inspection inspection;
    inspection.setPoints(&list);
    inspection.setPlan(planOf(19, 1000));
    inspection.startProbing(FeatureKind::Circle);
    const std::vector<QByteArray> first(lines.begin() + 19'000, lines.end());
    timeTakes(list, inspection, first, nullptr);
    const std::vector<QByteArray> more = featureLines(18, 500, random);
    print("(a) probing a circle of 1,000 points and more beside 19 others",
          figuresOf(timeTakes(list, inspection, more, nullptr)), takeBoundMs);
    const std::vector<QByteArray> evenMore = featureLines(18, 500, random);
    std::vector<QByteArray> planTexts;
    print("    the same with the plan's text for the journal made",
          figuresOf(timeTakes(list, inspection, evenMore, nullptr, &planTexts)), takeBoundMs);
    std::vector<qsizetype> sizes;
    for (const QByteArray& text : planTexts)
        sizes.push_back(text.size());
    printSizes("    the plan's text for the journal at each take", sizes);
    journalTakes(evenMore, planTexts);
}

void openPlan(std::mt19937_64& random) {
    const std::vector<QByteArray> lines = partLines(100, 1000, random);
    PointList list;
    for (const QByteArray& line : lines)
        list.append(line);
    const Plan plan = planOf(100, 1000);
    std::vector<Time> times;
    for (int round = 0; round < 7; ++round) {
        Inspection inspection;
        inspection.setPoints(&list);
        const Stopwatch watch;
        inspection.setPlan(plan);
        volatile double sink = 0.0;
        for (qsizetype i = 0; i < inspection.count(); ++i)
            sink = sink + readResult(inspection.result(i));
        times.push_back({watch.cpuMs(), watch.wallMs()});
    }
    print("(b) a plan of 100 features opened over 100,000 points", figuresOf(times), openBoundMs);
}

} // namespace

int main(int argc, char** argv) {
    // The document's journal is tried again on a timer.
    QCoreApplication application(argc, argv);
    std::mt19937_64 random(19);
    nextPartTakes(random);
    probingTakes(random);
    openPlan(random);
    return 0;
}
