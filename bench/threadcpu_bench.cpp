// Processor time the acquisition thread uses: when it has nothing to do
// (held, without a port, with a silent controller, after a hang-up) and while
// it polls four moving axes live at 115200 baud.

#include "threadrig.h"
#include "vexasimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {

constexpr int settleMs = 1000;
constexpr int measureMs = 10000;
// The most the thread may use while polling live.
constexpr double livePollingBound = 0.02;

struct Share {
    double ofCore = 0;
    double seconds = 0;
    double kernelSeconds = 0;
};

// `afterStart` runs once the thread runs, `onEnds` at the start and at the end of the measurement.
Share measure(ThreadRig& rig, bool held, const std::function<void()>& afterStart = {},
              const std::function<void()>& onEnds = {}) {
    rig.start(held);
    if (afterStart)
        afterStart();
    sleepMs(settleMs);
    if (onEnds)
        onEnds();
    const double before = rig.cpuSeconds();
    const double kernelBefore = rig.kernelSeconds();
    QElapsedTimer timer;
    timer.start();
    sleepMs(measureMs);
    const double used = rig.cpuSeconds() - before;
    const double inKernel = rig.kernelSeconds() - kernelBefore;
    const double elapsed = timer.elapsed() / 1000.0;
    if (onEnds)
        onEnds();
    return {used / elapsed, used, inKernel};
}

void measureIdle(const char* name, ThreadRig& rig, bool held,
                 const std::function<void()>& afterStart = {}) {
    const Share share = measure(rig, held, afterStart);
    std::printf("%-20s %6.2f %% of one core (portStatus %d)\n", name, share.ofCore * 100,
                rig.state.portStatus.load().toInt());
}

void measureLive(qint32 baudRate) {
    VexaSimulator::Options options;
    options.baudRate = baudRate;
    options.moving = true;
    VexaSimulator sim(options);
    sim.start();
    ThreadRig rig(sim.devicePath(), 4, baudRate);
    // Called at both ends of the measurement, it leaves the queries answered in between.
    qint64 answered = 0;
    const Share share =
        measure(rig, false, {}, [&] { answered = sim.answeredQueries() - answered; });
    std::printf("%-20s %6.2f %% of one core (bound %.0f %%, ratio %.2f); %.1f us per exchange"
                " (portStatus %d)\n",
                qPrintable(QString("live at %1 baud").arg(baudRate)), share.ofCore * 100,
                livePollingBound * 100, share.ofCore / livePollingBound,
                answered > 0 ? share.seconds * 1e6 / double(answered) : 0.0,
                rig.state.portStatus.load().toInt());
    // One write, one poll and one read an exchange: the rest is the kernel's.
    std::printf("%-20s %6.2f %% of one core in the kernel, %.2f %% in the program\n", "",
                share.kernelSeconds / share.seconds * share.ofCore * 100,
                (1 - share.kernelSeconds / share.seconds) * share.ofCore * 100);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    {
        VexaSimulator sim;
        sim.start();
        ThreadRig rig(sim.devicePath());
        measureIdle("held", rig, true);
    }
    {
        ThreadRig rig("/dev/kelvot-no-such-port");
        measureIdle("no port", rig, false);
    }
    {
        VexaSimulator sim;
        sim.start();
        sim.setFault(VexaSimulator::Fault::Silence);
        ThreadRig rig(sim.devicePath());
        measureIdle("silent controller", rig, false);
    }
    {
        VexaSimulator sim;
        sim.start();
        ThreadRig rig(sim.devicePath());
        measureIdle("line hung up", rig, false, [&] {
            sleepMs(settleMs);
            sim.hangUp();
        });
    }
    measureLive(115200);
    return 0;
}
