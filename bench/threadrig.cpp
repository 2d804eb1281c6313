/*
 * Runs the acquisition thread on a given device and lets another thread read its processor time,
 * through a clock and thread id that start() must first have captured.
 */
#include "threadrig.h"

#include <QFile>
#include <QSemaphore>

#include <pthread.h>
#include <unistd.h>

ThreadRig::ThreadRig(const QByteArray& device, int axisCount, qint32 baudRate) {
    settings.axisCount = axisCount;
    settings.baudRate = baudRate;
    settings.setPortName(device);
    state.reopenRequested = true;
}

ThreadRig::~ThreadRig() {
    state.stopRequested = true;
    thread.wait();
}

void ThreadRig::start(bool held) {
    state.holdRequested = held;
    QSemaphore started;
    // The direct connection runs this in the new thread, so pthread_self() and gettid() name it
    // and not the caller.
    QObject::connect(
        &thread, &QThread::started, &thread,
        [this, &started] {
            pthread_getcpuclockid(pthread_self(), &m_cpuClock);
            m_threadId = gettid();
            started.release();
        },
        Qt::DirectConnection);
    thread.start();
    started.acquire();
}

double ThreadRig::cpuSeconds() const {
    timespec used{};
    clock_gettime(m_cpuClock, &used);
    return double(used.tv_sec) + used.tv_nsec / 1e9;
}

double ThreadRig::kernelSeconds() const {
    QFile stat(QString("/proc/self/task/%1/stat").arg(m_threadId));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The fields after the name in parentheses; stime is the 15th of the line.
    const QByteArray line = stat.readAll();
    // Cutting after the last parenthesis copes with spaces in the name; index 0 is then field 3,
    // so stime is index 12.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[12].toDouble() / double(sysconf(_SC_CLK_TCK)) : 0;
}

void sleepMs(int ms) {
    QThread::msleep(ms);
}
