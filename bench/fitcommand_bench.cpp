// The whole `kelvot fit` process on a file of 1,000,000 four-axis points,
// reading included, beside `wc -l` of the same file, for each method: the
// program is started as a script starts it and timed from its start to its
// exit. X and Y hold a bore, Z and W a face, with four decimals as a readout
// sends them. The two commands run in turn, so that both meet the machine in
// the same state; each figure is the median of the runs, the ratio the median
// of the ratios pair by pair.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int pointCount = 1'000'000;
constexpr int runs = 15;

// A bore of 40 mm with five lobes of 2 um, 9,000 mm from the origin, in X and
// Y; a face 400 mm long at 32 degrees, bowed by 3 um, in Z and W; each with
// 0.5 um of noise.
bool writePointsFile(const char* path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::mt19937_64 random(2024);
    std::normal_distribution<double> noise(0.0, 0.0005);
    const double along[2] = {std::cos(0.5585), std::sin(0.5585)};
    QByteArray chunk;
    for (int i = 0; i < pointCount; ++i) {
        const double t = 2 * std::numbers::pi * i / pointCount;
        const double r = 20.0 + 0.002 * std::cos(5 * t) + noise(random);
        const double s = 400.0 * i / (pointCount - 1);
        const double off = 0.012 * (s / 400.0) * (1 - s / 400.0) + noise(random);
        chunk += QByteArray::number(-6000.0 + r * std::cos(t), 'f', 4) + " \t" +
                 QByteArray::number(6700.0 + r * std::sin(t), 'f', 4) + " \t" +
                 QByteArray::number(7000.0 + s * along[0] - off * along[1], 'f', 4) + " \t" +
                 QByteArray::number(-2500.0 + s * along[1] + off * along[0], 'f', 4) + "\r\n";
        if (chunk.size() > (1 << 20) && file.write(std::exchange(chunk, {})) < 0)
            return false;
    }
    return file.write(chunk) == chunk.size();
}

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// What one run of a process took: from its start to its exit, and its processor time.
struct Run {
    double ms = 0;
    double cpuMs = 0;
};

// Runs `argv` with its output thrown away; nothing when it cannot start or
// does not exit with 0.
std::optional<Run> timedRun(const std::vector<const char*>& argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const char* arg : argv)
        args.push_back(const_cast<char*>(arg));
    args.push_back(nullptr);
    const double start = nowMs();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return std::nullopt;
    const double ms = nowMs() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    const auto toMs = [](const timeval& t) {
        return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
    };
    return Run{ms, toMs(usage.ru_utime) + toMs(usage.ru_stime)};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Case {
    const char* feature;
    const char* method;
    const char* axes;
    double bound; // times wc -l
};

} // namespace

int main() {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("points.txt"));
    if (!dir.isValid() || !writePointsFile(path.constData())) {
        std::printf("cannot write the point file\n");
        return 1;
    }
    const Case cases[] = {
        {"circle", "least-squares", "X,Y", 8.0},
        {"circle", "minimum-zone", "X,Y", 16.0},
        {"circle", "maximum-inscribed", "X,Y", 16.0},
        {"circle", "minimum-circumscribed", "X,Y", 16.0},
        {"line", "least-squares", "Z,W", 8.0},
        {"line", "minimum-zone", "Z,W", 16.0},
    };
    std::printf("the whole kelvot fit process on %d four-axis points, %.1f MB, beside wc -l of the "
                "same file (%d runs each, medians)\n",
                pointCount, double(QFile(dir.filePath("points.txt")).size()) / 1e6, runs);
    const std::vector<const char*> count{"wc", "-l", path.constData()};
    for (const Case& c : cases) {
        const std::vector<const char*> fit{KELVOT_PROGRAM, "fit",    c.feature, path.constData(),
                                           "--method",     c.method, "--axes",  c.axes};
        std::vector<double> fits, fitCpu, counts, ratios;
        for (int i = -1; i < runs; ++i) { // the first pair warms the caches
            const std::optional<Run> wc = timedRun(count);
            const std::optional<Run> kelvot = timedRun(fit);
            if (!wc || !kelvot) {
                std::printf("  %s %s: %s failed\n", c.feature, c.method,
                            wc ? "kelvot fit" : "wc -l");
                return 1;
            }
            if (i < 0)
                continue;
            fits.push_back(kelvot->ms);
            fitCpu.push_back(kelvot->cpuMs);
            counts.push_back(wc->ms);
            ratios.push_back(kelvot->ms / wc->ms);
        }
        const double ratio = median(ratios);
        std::printf("  %-6s %-21s %6.1f ms (min %6.1f, processor %6.1f), wc -l %5.1f ms: "
                    "%5.1fx (bound %2.0fx)%s\n",
                    c.feature, c.method, median(fits), *std::min_element(fits.begin(), fits.end()),
                    median(fitCpu), median(counts), ratio, c.bound,
                    ratio <= c.bound ? "" : "  OVER");
    }
    return 0;
}
