#pragma once

#include "core/results/csvfields.h"

#include <optional>

class QIODevice;
class QString;
class ResultDatabase;
struct PartFilter;

// One row per part and characteristic, after a header row of these names.
extern const char* const exportColumns[16];

// The parts the filter takes in the order the store received them, each
// with its characteristics in the plan's order. The reason when the store or the
// device failed.
std::optional<QString> exportCsv(ResultDatabase& database, const PartFilter& filter,
                                 CsvDialect dialect, QIODevice& out);

// One row per part, newest first: part, serial, started_utc, finished_utc,
// station, operator, plan, plan_sha256, verdict, out_count.
std::optional<QString> listCsv(ResultDatabase& database, const PartFilter& filter,
                               CsvDialect dialect, QIODevice& out);
