// What the huge-page advice buys: a fresh process builds a point store of
// 1,000,000 points as reading a file does (36 MB of text filled right after
// it is allocated, and an offset for each point), once with its memory
// advised to take huge pages and once in plain pages. The parent starts this
// program again for each build, the two kinds in turn, so that each builds in
// memory the process has never touched; each figure is the median of the runs.

#include "core/record/largepageallocator.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr qsizetype pointCount = 1'000'000;
constexpr qsizetype textBytes = 36 * pointCount;
constexpr int runs = 11;

struct Figures {
    double ms = 0;
    double cpuMs = 0;
    double faults = 0;
};

Figures usage() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto ms = [](const timeval& t) {
        return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
    };
    return {0, ms(u.ru_utime) + ms(u.ru_stime), double(u.ru_minflt)};
}

template <typename Allocator> void build(bool advise) {
    QByteArray text(textBytes, Qt::Uninitialized);
    if (advise)
        adviseLargePages(text.data(), size_t(text.capacity()));
    std::memset(text.data(), '5', size_t(textBytes));
    std::vector<qsizetype, Allocator> ends;
    ends.reserve(size_t(pointCount));
    for (qsizetype n = 1; n <= pointCount; ++n)
        ends.push_back(n * 36);
    if (ends.back() != text.size())
        std::abort();
}

// Builds the store once in this fresh process; prints time, processor time and page faults.
int buildChild(bool large) {
    const Figures before = usage();
    QElapsedTimer clock;
    clock.start();
    if (large)
        build<LargePageAllocator<qsizetype>>(true);
    else
        build<std::allocator<qsizetype>>(false);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    const Figures after = usage();
    std::printf("%.3f %.3f %.0f\n", ms, after.cpuMs - before.cpuMs, after.faults - before.faults);
    return 0;
}

std::optional<Figures> runChild(const char* kind) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {kind});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> words = child.readAllStandardOutput().simplified().split(' ');
    if (words.size() != 3)
        return std::nullopt;
    return Figures{words[0].toDouble(), words[1].toDouble(), words[2].toDouble()};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && QByteArray(argv[1]) == "--large")
        return buildChild(true);
    if (argc == 2 && QByteArray(argv[1]) == "--plain")
        return buildChild(false);

    QCoreApplication app(argc, argv);
    std::vector<double> largeMs, plainMs, largeCpu, plainCpu, largeFaults, plainFaults;
    for (int i = 0; i < runs; ++i) {
        const std::optional<Figures> large = runChild("--large");
        const std::optional<Figures> plain = runChild("--plain");
        if (!large || !plain) {
            std::printf("failed\n");
            return 1;
        }
        largeMs.push_back(large->ms);
        plainMs.push_back(plain->ms);
        largeCpu.push_back(large->cpuMs);
        plainCpu.push_back(plain->cpuMs);
        largeFaults.push_back(large->faults);
        plainFaults.push_back(plain->faults);
    }
    std::printf("a store of %lld points built in a fresh process, %.0f MB of text and %.0f MB of "
                "offsets (medians of %d runs)\n",
                qlonglong(pointCount), double(textBytes) / 1e6,
                double(pointCount * qsizetype(sizeof(qsizetype))) / 1e6, runs);
    std::printf("  advised to take huge pages %6.1f ms, processor %6.1f ms, %6.0f page faults\n",
                median(largeMs), median(largeCpu), median(largeFaults));
    std::printf("  plain pages                %6.1f ms, processor %6.1f ms, %6.0f page faults"
                " = %.1fx the time\n",
                median(plainMs), median(plainCpu), median(plainFaults),
                median(plainMs) / median(largeMs));
    return 0;
}
