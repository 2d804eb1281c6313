// Position queries answered per second against a controller that paces its
// bytes at the line's baud rate, next to the most the line itself allows.

#include "threadrig.h"
#include "vexasimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int warmUpMs = 1000;
constexpr int measureMs = 10000;
// "X\r" out and " X      0.000\r\n" back, 10 bits a byte.
constexpr int bytesPerExchange = 2 + 15;

void measure(qint32 baudRate) {
    VexaSimulator::Options options;
    options.baudRate = baudRate;
    VexaSimulator sim(options);
    if (!sim.start()) {
        std::printf("cannot start the simulator: %s\n", qPrintable(sim.errorString()));
        return;
    }
    ThreadRig rig(sim.devicePath(), 4, baudRate);
    rig.start();
    sleepMs(warmUpMs);

    const qint64 before = sim.answeredQueries();
    QElapsedTimer timer;
    timer.start();
    sleepMs(measureMs);
    const double rate = (sim.answeredQueries() - before) * 1000.0 / timer.elapsed();
    const double bound = baudRate / (10.0 * bytesPerExchange);
    // What an exchange takes beyond its bytes on the line: the turn-arounds of
    // both ends through the pseudo-terminal and the scheduler.
    const double turnaroundUs = 1e6 / rate - 1e6 / bound;
    std::printf("%6d baud: %7.1f queries/s; the line allows %7.1f/s; ratio %.3f (bound 0.97);"
                " %.0f us an exchange beyond the line\n",
                baudRate, rate, bound, rate / bound, turnaroundUs);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    for (qint32 baudRate : {9600, 115200})
        measure(baudRate);
    return 0;
}
