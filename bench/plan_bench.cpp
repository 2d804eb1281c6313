// Plan files at and beyond their limits (docs/plan-format.md), each figure
// beside its bound: (a) hostile files read by readPlanFile: a pipe, an
// endless device, 382 bytes naming ten million points, a million one-point
// features, 20,000 chained midpoints, a file past 64 MB; the time until each
// is refused and the peak memory it took; (b) the largest plans Kelvot
// accepts, read and opened over a list that fills them: 10,000 features with
// tolerances, 1,000 and 10,000 chained midpoints (opening stays near-linear:
// the time per feature stays), a million points in one feature as runs and as
// plain numbers. Times are the thread's processor time, so that other work on
// a shared machine counts as little as it can, with the wall-clock time
// beside them; the peak memory is that of this program, reset before each.

#include "core/inspection/inspection.h"
#include "core/inspection/planfile.h"
#include "core/inspection/planlimits.h"
#include "residentmemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <sys/stat.h>

namespace {

constexpr double refuseBoundMs = 1000.0;
constexpr double refuseBoundMb = 256.0;
constexpr double openBoundMs = 2000.0;

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double peakMb() {
    return double(peakResidentKb()) / 1024.0;
}

double residentMb() {
    return double(residentKb()) / 1024.0;
}

// The peak starts again from what is resident now.
void resetPeak() {
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

const QByteArray head = R"({"format":"kelvot-plan","version":1,"plane":["X","Y"],"features":[)";

QByteArray tenMillionPoints() {
    QByteArray runs;
    for (int n = 0; n < 10; ++n)
        runs += QString(R"({"name":"C%1","kind":"circle","points":[[%2,%3]]},)")
                    .arg(n + 1)
                    .arg(n * 1000000 + 1)
                    .arg((n + 1) * 1000000)
                    .toUtf8();
    return head + runs.chopped(1) + "]}";
}

QByteArray millionFeatures() {
    QByteArray json = head;
    for (int n = 1; n <= 1000000; ++n)
        json += R"({"name":"P)" + QByteArray::number(n) + R"(","kind":"point","points":[)" +
                QByteArray::number(n) + "]},";
    return json.chopped(1) + "]}";
}

// Two points and midpoints each made of the one before and P1.
Plan chainedMidpoints(int count) {
    Plan plan;
    plan.features.push_back({FeatureKind::Point, "P1", FitMethod::LeastSquares, {0}, {}, {}});
    plan.features.push_back({FeatureKind::Point, "P2", FitMethod::LeastSquares, {1}, {}, {}});
    for (int n = 1; n <= count; ++n)
        plan.features.push_back({FeatureKind::Midpoint,
                                 "M" + QString::number(n),
                                 FitMethod::LeastSquares,
                                 {},
                                 {n == 1 ? "P2" : "M" + QString::number(n - 1), "P1"},
                                 {}});
    return plan;
}

Plan pointFeatures(int count) {
    Plan plan;
    for (int n = 1; n <= count; ++n) {
        FeatureDefinition point{
            FeatureKind::Point, "P" + QString::number(n), FitMethod::LeastSquares, {n - 1}, {}, {}};
        point.tolerances[Quantity::X] = {double(n), 0.01, -0.01};
        point.tolerances[Quantity::Y] = {0.0, 0.01, -0.01};
        plan.features.push_back(point);
    }
    return plan;
}

Plan oneFeature(bool runs) {
    std::vector<qsizetype> points(PlanLimits::namedItems);
    for (qsizetype i = 0; i < qsizetype(points.size()); ++i)
        points[std::size_t(i)] = runs ? i : qsizetype(points.size()) - 1 - i;
    Plan plan;
    plan.features.push_back({FeatureKind::Line, "L1", FitMethod::LeastSquares, points, {}, {}});
    return plan;
}

void refuse(const char* what, const QString& path) {
    resetPeak();
    const double before = residentMb();
    QElapsedTimer watch;
    watch.start();
    const double cpu = cpuMs();
    const PlanReading read = readPlanFile(path);
    const double ms = cpuMs() - cpu;
    const double wall = double(watch.nsecsElapsed()) / 1e6;
    const double mb = peakMb() - before;
    std::printf("%-32s %7.1f ms (wall %7.1f, bound %.0f)  %6.1f MB (bound %.0f)  %s\n", what, ms,
                wall, refuseBoundMs, mb, refuseBoundMb,
                read.plan ? "ACCEPTED" : qPrintable(read.error.left(48)));
}

void open(const char* what, const QString& path, const Plan& plan, qsizetype listSize) {
    if (!savePlanFile(path, plan)) {
        std::printf("%s: not written\n", what);
        return;
    }
    PointList points;
    for (qsizetype i = 0; i < listSize; ++i)
        points.append(QByteArray::number(i % 1000) + ' ' + QByteArray::number(i / 1000));
    Inspection inspection;
    inspection.setPoints(&points);
    resetPeak();
    const double before = residentMb();
    QElapsedTimer watch;
    watch.start();
    const double cpu = cpuMs();
    const PlanReading read = readPlanFile(path);
    const double readMs = cpuMs() - cpu;
    if (read.plan)
        inspection.setPlan(*read.plan);
    const double ms = cpuMs() - cpu;
    const double wall = double(watch.nsecsElapsed()) / 1e6;
    const qsizetype features = qsizetype(plan.features.size());
    std::printf("%-32s %5.2f MB file, read %6.1f ms, read and opened %6.1f ms (wall %6.1f, "
                "bound %.0f), %.1f us a feature, %5.1f MB  %s\n",
                what, double(QFileInfo(path).size()) / 1e6, readMs, ms, wall, openBoundMs,
                ms * 1000.0 / double(features), peakMb() - before,
                read.plan ? "" : qPrintable(read.error));
}

bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return QDir(dir.path()).filePath(name); };
    ::mkfifo(QFile::encodeName(path("pipe.kplan")).constData(), 0600);
    QByteArray large(PlanLimits::fileBytes + 1, ' ');
    if (!dir.isValid() || !write(path("runs.kplan"), tenMillionPoints()) ||
        !write(path("features.kplan"), millionFeatures()) ||
        !savePlanFile(path("midpoints.kplan"), chainedMidpoints(20000)) ||
        !write(path("large.kplan"), large))
        return 1;
    large = {};
    std::printf("Refused:\n");
    refuse("a pipe", path("pipe.kplan"));
    refuse("/dev/zero", "/dev/zero");
    refuse("10,000,000 points in 382 bytes", path("runs.kplan"));
    refuse("1,000,000 one-point features", path("features.kplan"));
    refuse("20,000 chained midpoints", path("midpoints.kplan"));
    refuse("a file of 64 MB and a byte", path("large.kplan"));
    QFile::remove(path("features.kplan"));
    QFile::remove(path("large.kplan"));

    std::printf("Opened over a list that fills them:\n");
    open("10,000 points with 2 tolerances", path("points.kplan"), pointFeatures(10000), 10000);
    open("1,000 chained midpoints", path("m1000.kplan"), chainedMidpoints(1000), 2);
    open("9,998 chained midpoints", path("m9998.kplan"), chainedMidpoints(9998), 2);
    open("1,000,000 points in runs", path("runs1m.kplan"), oneFeature(true), 1000000);
    open("1,000,000 points as numbers", path("numbers1m.kplan"), oneFeature(false), 1000000);
    return 0;
}
