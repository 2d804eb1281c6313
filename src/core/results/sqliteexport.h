#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>

class ExportFields;
class ResultDatabase;
struct FilterClause;

// The export's rows of the parts the clause takes from a SQLite store, made
// on as many threads as the machine runs at once (eight at most), each with
// a read-only connection of its own, and handed to `write` in large pieces in
// the order the store received the parts. The parts are listed first; each
// is then read whole, so a part recorded meanwhile changes nothing. The
// reason when the store or `write` failed.
std::optional<QString>
writeSqliteRows(ResultDatabase& database, const FilterClause& clause, const ExportFields& fields,
                const std::function<std::optional<QString>(const std::string&)>& write);
