#pragma once

#include <optional>

class ResultDatabase;

// The tables of a results store, the same for the station's SQLite file and
// the shop's PostgreSQL server (docs/results-format.md). Each version's
// migration brings the one before it up to it.
constexpr int resultSchemaVersion = 1;

// The version the store has; 0 when it has no Kelvot tables, nothing when it
// cannot be read (the database's problem then says why).
std::optional<int> schemaVersion(ResultDatabase& database);

// Creates the tables or brings them up to this version, each migration one
// transaction. False with the database's problem when it fails or the store
// is of a newer Kelvot.
bool migrateSchema(ResultDatabase& database);

// Whether the store has this version's tables; false with the problem
// (none, older, newer) otherwise.
bool checkSchema(ResultDatabase& database);
