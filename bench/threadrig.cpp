#include "threadrig.h"

#include <QSemaphore>

#include <pthread.h>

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
    QObject::connect(
        &thread, &QThread::started, &thread,
        [this, &started] {
            pthread_getcpuclockid(pthread_self(), &m_cpuClock);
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

void sleepMs(int ms) { QThread::msleep(ms); }
