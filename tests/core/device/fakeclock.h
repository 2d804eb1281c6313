#pragma once

#include "core/device/clock.h"

#include <QList>

// A clock that moves only when told to, or when something sleeps on it.
class FakeClock final : public Clock {
public:
    qint64 nowMs() override { return now; }
    void sleepMs(int ms) override {
        sleeps.append(ms);
        now += ms;
    }

    qint64 now = 5'000'000;
    QList<int> sleeps;
};
