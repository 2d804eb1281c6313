#pragma once

#include "core/device/acquisition.h"
#include "core/device/vexathread.h"

// The shared state as the acquisition thread sees it: a test sets requests,
// value texts and the port status in it, as a held thread would leave them.
// Program code has only the read-only view and the requests of Acquisition.
class AcquisitionTestAccess {
  public:
    static AcquisitionState& state(Acquisition& acquisition) { return acquisition.m_state; }
    // The running thread, to see from a test when it reports save-key points.
    static VexaThread* thread(Acquisition& acquisition) { return acquisition.m_thread; }
};
