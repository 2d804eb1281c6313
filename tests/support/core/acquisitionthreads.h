#pragma once

#include "core/device/acquisition.h"

#include <QThread>

#include <algorithm>

// How many acquisition threads run: Acquisition owns its thread as a child.
inline int runningThreads(const Acquisition& acquisition) {
    const QList<QThread*> threads = acquisition.findChildren<QThread*>();
    return int(std::count_if(threads.begin(), threads.end(),
                             [](const QThread* t) { return t->isRunning(); }));
}
