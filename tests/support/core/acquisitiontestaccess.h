#pragma once

#include "core/device/acquisition.h"

// The shared state as the acquisition thread sees it: a test sets requests,
// value texts and the port status in it, as a held thread would leave them.
// Program code has only the read-only view and the requests of Acquisition.
class AcquisitionTestAccess {
  public:
    static AcquisitionState& state(Acquisition& acquisition) { return acquisition.m_state; }
};
