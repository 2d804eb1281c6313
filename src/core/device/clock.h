#pragma once

#include <QtGlobal>

#include <chrono>
#include <thread>

// The time source of the acquisition cycle; tests replace it with one they
// drive by hand.
class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds from an arbitrary origin.
    virtual qint64 nowMs() = 0;
    virtual void sleepMs(int ms) = 0;
};

class SteadyClock final : public Clock {
  public:
    qint64 nowMs() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void sleepMs(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};
