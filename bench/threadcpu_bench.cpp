// Processor time the acquisition thread uses when it has nothing to do:
// held, without a port, with a silent controller and after a hang-up.

#include "threadrig.h"
#include "vexasimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {

constexpr int settleMs = 1000;
constexpr int measureMs = 10000;

void measure(const char* name, ThreadRig& rig, bool held,
             const std::function<void()>& afterStart = {}) {
    rig.start(held);
    if (afterStart)
        afterStart();
    sleepMs(settleMs);
    const double before = rig.cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    sleepMs(measureMs);
    const double share = (rig.cpuSeconds() - before) / (timer.elapsed() / 1000.0);
    std::printf("%-20s %6.2f %% of one core (portStatus %d)\n", name, share * 100,
                rig.state.portStatus.load());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    {
        VexaSimulator sim;
        sim.start();
        ThreadRig rig(sim.devicePath());
        measure("held", rig, true);
    }
    {
        ThreadRig rig("/dev/kelvot-no-such-port");
        measure("no port", rig, false);
    }
    {
        VexaSimulator sim;
        sim.start();
        sim.setFault(VexaSimulator::Fault::Silence);
        ThreadRig rig(sim.devicePath());
        measure("silent controller", rig, false);
    }
    {
        VexaSimulator sim;
        sim.start();
        ThreadRig rig(sim.devicePath());
        measure("line hung up", rig, false, [&] {
            sleepMs(settleMs);
            sim.hangUp();
        });
    }
    return 0;
}
