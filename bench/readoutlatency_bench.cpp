// Time from a new position in the controller to the new display text posted
// by the acquisition thread (readoutTextChanged), with four axes polled.

#include "threadrig.h"
#include "vexasimulator.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int samples = 200;

// Shared between the measuring thread and the acquisition thread; expected and postedAt are
// touched only with lock held. An empty expected means no change is being timed.
struct Watch {
    std::mutex lock;
    std::condition_variable seen;
    QByteArray expected;
    std::optional<Clock::time_point> postedAt;
};

void measure(qint32 baudRate) {
    VexaSimulator::Options options;
    options.baudRate = baudRate;
    VexaSimulator sim(options);
    if (!sim.start()) {
        std::printf("cannot start the simulator: %s\n", qPrintable(sim.errorString()));
        return;
    }
    // A rate of 0 leaves the simulator unpaced, but the rig still needs a real rate, so it gets
    // 115200.
    ThreadRig rig(sim.devicePath(), 4, baudRate ? baudRate : 115200);
    Watch watch;
    QObject::connect(
        &rig.thread, &VexaThread::readoutTextChanged, &rig.thread,
        [&watch](int axis, const QByteArray& text) {
            // The direct connection runs this in the emitting thread, and the time is taken before
            // the lock, so neither an event queue nor a wait for the mutex adds to the latency.
            const auto now = Clock::now();
            std::lock_guard lock(watch.lock);
            if (axis == AxisX && !watch.expected.isEmpty() && text.contains(watch.expected)) {
                watch.postedAt = now;
                watch.seen.notify_one();
            }
        },
        Qt::DirectConnection);
    rig.start();
    sleepMs(1000);

    std::mt19937 random(7);
    // Gaps over two check periods, so that changes fall at every phase of the check.
    std::uniform_int_distribution<int> gapMs(0, 199);
    std::vector<double> latencies;
    for (int i = 0; i < samples; ++i) {
        const qint64 value = 100000 + 1111 * i;
        // Held from before the change until wait_for releases it, so a text posted at once cannot
        // be checked before expected is set.
        std::unique_lock lock(watch.lock);
        watch.postedAt.reset();
        const auto changedAt = Clock::now();
        sim.setPosition(AxisX, value);
        watch.expected = sim.valueText(AxisX);
        if (!watch.seen.wait_for(lock, std::chrono::seconds(10),
                                 [&] { return watch.postedAt.has_value(); })) {
            std::printf("%6d baud: no new text within 10 s\n", baudRate);
            return;
        }
        latencies.push_back(
            std::chrono::duration<double, std::milli>(*watch.postedAt - changedAt).count());
        // Texts posted during the gap are then ignored, until the next round sets its own value.
        watch.expected.clear();
        lock.unlock();
        sleepMs(gapMs(random));
    }
    std::sort(latencies.begin(), latencies.end());
    // With 200 sorted samples, a share of 0.99 picks index 198, the second slowest; the min keeps
    // a share of 1 inside the vector.
    const auto at = [&latencies](double share) {
        return latencies[std::min(latencies.size() - 1, size_t(share * latencies.size()))];
    };
    std::printf("%-12s median %6.1f ms, 99th percentile %6.1f ms, max %6.1f ms (%d changes)\n",
                baudRate ? qPrintable(QString("%1 baud:").arg(baudRate)) : "unpaced:", at(0.5),
                at(0.99), latencies.back(), samples);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    for (qint32 baudRate : {0, 115200, 9600})
        measure(baudRate);
    return 0;
}
