#pragma once

#include "core/device/clock.h"

#include <QList>

#include <functional>

// A clock that moves only when told to, or when something sleeps on it.
class FakeClock final : public Clock {
  public:
    qint64 nowMs() override { return now; }
    void sleepMs(int ms) override {
        sleeps.append(ms);
        if (duringSleep)
            duringSleep();
        now += ms;
    }

    qint64 now = 5'000'000;
    QList<int> sleeps;
    // Run while something sleeps; a test's user acts here.
    std::function<void()> duringSleep;
};
