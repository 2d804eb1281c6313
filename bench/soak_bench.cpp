// A minute of save-key reports, one every 100 ms, from a controller whose four
// axes keep moving: counts the points the acquisition thread posts against
// the reports sent, watches the readout texts keep changing, and samples the
// process's resident memory. Prints the figures.

#include "residentmemory.h"
#include "threadrig.h"
#include "vexasimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

constexpr qint32 baudRate = 9600;
constexpr int reportIntervalMs = 100;
constexpr int soakMs = 60'000;
constexpr int sampleMs = 1000;

// What the thread posted, as it posted it.
struct Watch {
    // Guards the figures below, which the acquisition thread updates while main() resets and reads
    // them.
    std::mutex lock;
    qint64 points = 0;
    qint64 xTexts = 0;
    qint64 blanks = 0;
    qint64 longestGapMs = 0;
    // Stays -1 until the first X text after a reset, which has no earlier text to measure a gap
    // from.
    qint64 lastChangeMs = -1;
    QElapsedTimer clock;

    void onText(int axis, const QByteArray& text) {
        std::lock_guard guard(lock);
        // Stands before the axis test so that blanks count on every axis, while the gaps and
        // xTexts follow X alone.
        if (text.trimmed().isEmpty())
            ++blanks;
        if (axis != AxisX)
            return;
        const qint64 now = clock.elapsed();
        // X texts at 200, 500 and 600 ms give gaps of 300 and 100, so the longest stays 300.
        if (lastChangeMs >= 0)
            longestGapMs = std::max(longestGapMs, now - lastChangeMs);
        lastChangeMs = now;
        ++xTexts;
    }
    void onPoints(qsizetype count) {
        std::lock_guard guard(lock);
        points += count;
    }
};

double megabytes(qint64 kb) {
    return kb / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    VexaSimulator::Options options;
    options.baudRate = baudRate;
    options.moving = true;
    VexaSimulator sim(options);
    if (!sim.start()) {
        std::printf("cannot start the simulator: %s\n", qPrintable(sim.errorString()));
        return 1;
    }
    // Declared before the rig, so it outlives the thread whose handlers write to it.
    Watch watch;
    ThreadRig rig(sim.devicePath(), 4, baudRate);
    // Direct, because main() only sleeps and runs no event loop that could deliver a queued call.
    QObject::connect(
        &rig.thread, &VexaThread::readoutTextChanged, &rig.thread,
        [&watch](int axis, const QByteArray& text) { watch.onText(axis, text); },
        Qt::DirectConnection);
    QObject::connect(
        &rig.thread, &VexaThread::savePointsWaiting, &rig.thread,
        [&watch, &rig] { watch.onPoints(rig.thread.takeSavePoints().size()); },
        Qt::DirectConnection);
    rig.start();
    sleepMs(1000);

    std::printf("soak: a save-key report every %d ms for %d s, four moving axes, %d baud\n",
                reportIntervalMs, soakMs / 1000, baudRate);
    qint64 pointsBefore = 0;
    {
        // Drops the warm-up's figures in one step under the lock; points keeps counting, and
        // pointsBefore is subtracted later.
        std::lock_guard guard(watch.lock);
        watch.clock.start();
        watch.lastChangeMs = -1;
        watch.xTexts = watch.blanks = watch.longestGapMs = 0;
        pointsBefore = watch.points;
    }
    sim.setSaveKeyInterval(reportIntervalMs);
    std::vector<qint64> resident;
    // Samples at 0 to 59 s, and the one after the loop makes 61, so the index equals the seconds
    // slept.
    for (int elapsed = 0; elapsed < soakMs; elapsed += sampleMs) {
        resident.push_back(residentKb());
        sleepMs(sampleMs);
    }
    resident.push_back(residentKb());
    sim.setSaveKeyInterval(0);
    const qint64 reports = sim.saveKeyReports();

    // The last report ends when the line has been quiet for a read time-out.
    QElapsedTimer settle;
    settle.start();
    // Waits 5 s at most; a surplus of points also ends the wait and is reported as a mismatch
    // below.
    while (settle.elapsed() < 5000) {
        std::lock_guard guard(watch.lock);
        if (watch.points - pointsBefore >= reports)
            break;
        sleepMs(10);
    }
    // Destroyed before the rig, so the lock is free again when the rig's destructor waits for a
    // thread that may still be posting.
    std::lock_guard guard(watch.lock);
    const qint64 points = watch.points - pointsBefore;
    std::printf("reports sent %lld, points taken %lld: %s\n", reports, points,
                points == reports ? "exactly one per report" : "MISMATCH");
    std::printf("readout X: %lld new texts in %d s, longest without a new text %lld ms; "
                "blank texts on any axis %lld\n",
                watch.xTexts, soakMs / 1000, watch.longestGapMs, watch.blanks);
    const auto [low, high] = std::minmax_element(resident.begin(), resident.end());
    // The bound keeps the index valid for a shorter soak: 5 s would give 6 samples, and index 5 is
    // taken.
    const qint64 afterTen = resident[std::min<size_t>(10, resident.size() - 1)];
    std::printf("resident memory: start %.2f MB, after 10 s %.2f MB, end %.2f MB (min %.2f, max "
                "%.2f); from 10 s to the end %+.2f MB\n",
                megabytes(resident.front()), megabytes(afterTen), megabytes(resident.back()),
                megabytes(*low), megabytes(*high), megabytes(resident.back() - afterTen));
    // Only the point count decides the exit status; memory and readout figures are just printed.
    return points == reports ? 0 : 1;
}
