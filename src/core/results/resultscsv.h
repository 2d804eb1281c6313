#pragma once

#include <optional>

class QIODevice;
class QString;
class ResultDatabase;
struct PartFilter;

// Results as CSV in the point files' two dialects: decimal point with commas
// between fields, or decimal comma with semicolons, for spreadsheets set to
// either. Text is UTF-8, lines end in CR LF, and a field holding the
// separator, a quote or a line break is quoted ("" for a quote). Numbers are
// written in as few digits as read back as the very doubles.
enum class CsvDialect { DecimalPoint, DecimalComma };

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
