#pragma once

#include "core/results/resultdatabase.h"
#include "core/results/resultschema.h"
#include "core/results/stationwriter.h"
#include "measuredpart.h"

#include <QDateTime>

#include <vector>

// A part of the test store: measured by a plan of `circles` circles (see
// MeasuredPart), finished at `finished` (UTC) ninety seconds after it started.
inline PartRecord storedPart(int circles, const QString& serial, const QString& plan,
                             const QDateTime& finished) {
    PartRecord part = MeasuredPart(circles, 0.001).record(serial, plan);
    part.finished = finished;
    part.started = finished.addSecs(-90);
    part.operatorName = "Ada";
    return part;
}

// A real results store at `path` holding `parts`, written as the station writes them.
inline bool writeStore(const QString& path, const std::vector<PartRecord>& parts) {
    ResultDatabase store(path);
    if (!store.open() || !migrateSchema(store))
        return false;
    for (const PartRecord& part : parts)
        if (!writeStationPart(store, part))
            return false;
    return true;
}
