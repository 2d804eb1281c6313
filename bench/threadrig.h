#pragma once

#include "core/device/vexathread.h"

#include <ctime>

// The acquisition thread on a given device, with its own state and settings,
// and a reading of the processor time it has used.
class ThreadRig {
  public:
    explicit ThreadRig(const QByteArray& device, int axisCount = 4, qint32 baudRate = 9600);
    ~ThreadRig();

    void start(bool held = false);
    // Processor time of the acquisition thread so far, in seconds; only while it runs.
    double cpuSeconds() const;
    // The part of it spent in the kernel, in seconds, as the kernel accounts
    // it (in steps of its clock tick).
    double kernelSeconds() const;

    AcquisitionState state;
    Settings settings;
    VexaThread thread{state, settings};

  private:
    clockid_t m_cpuClock{};
    pid_t m_threadId = 0;
};

// Sleeps the calling thread.
void sleepMs(int ms);
