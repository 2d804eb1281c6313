#pragma once

#include "core/results/csvfields.h"

#include <QtGlobal>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ResultDatabase;
class ScannedRow;

// The columns of `part p` joined with `plan_version v` that make a row's
// fields part to plan_sha256, in their order.
inline constexpr char exportPartColumns[] =
    "p.uuid, p.serial, p.finished_utc, p.station, p.operator_name, v.name, v.sha256";

// How an export's rows are written: the fields a part gives every row of it,
// each characteristic's fields feature to lower, read once, and the rows.
// Each field is followed by the separator.
class ExportFields {
  public:
    // A plan version's characteristics' fields, by position.
    using Plan = std::vector<std::string>;

    explicit ExportFields(CsvDialect dialect) : m_dialect(dialect) {}

    // Reads every plan version's characteristics. False with the database's problem.
    bool readPlans(ResultDatabase& database);
    // Plan version `id`'s characteristics, none for a version without any.
    const Plan& plan(qint64 id) const;

    // Appends a part's fields from the row's `exportPartColumns`, the first
    // of them at column `first`.
    void appendPart(std::string& text, const ScannedRow& row, int first) const;
    // Appends the row of a part's measurement at `position` of its plan.
    void appendRow(std::string& text, std::string_view part, const Plan& plan, qint64 position,
                   const std::optional<double>& measured, const std::optional<double>& deviation,
                   QByteArrayView verdict) const;

  private:
    CsvDialect m_dialect;
    std::unordered_map<qint64, Plan> m_plans;
};
