/*
 * Builds the CSV rows of an export from pieces made ahead. readPlans() turns each characteristic
 * into one string of six fields, kept by plan version and position; appendPart() makes the fields
 * a part's rows share, and appendRow() joins both with the measured values. readPlans() has to run
 * first, or plan() finds nothing and the characteristic fields stay empty.
 */
#include "core/results/exportfields.h"

#include "core/results/rowscan.h"

#include <algorithm>

namespace {

// Has to match the number of columns in exportPartColumns.
constexpr int partColumnCount = 7;
constexpr int characteristicColumnCount = 6;

} // namespace

bool ExportFields::readPlans(ResultDatabase& database) {
    const char separator = separatorOf(m_dialect);
    // A position a plan skips reads as a characteristic it does not have.
    const std::string none(characteristicColumnCount, separator);
    return scanRows(database,
                    "SELECT plan_version_id, position, feature, quantity, unit, nominal, "
                    "upper_limit, lower_limit FROM characteristic "
                    "ORDER BY plan_version_id, position",
                    {}, [&](const ScannedRow& row) {
                        std::string chunk;
                        for (int column = 2; column <= 4; ++column) {
                            appendText(chunk, row.text(column), separator);
                            chunk.push_back(separator);
                        }
                        for (int column = 5; column <= 7; ++column) {
                            appendNumber(chunk, row.number(column), m_dialect);
                            chunk.push_back(separator);
                        }
                        Plan& plan = m_plans[row.integer(0)];
                        const auto position = std::size_t(row.integer(1));
                        // If position 3 follows position 0, the plan grows from 1 entry to 4, and
                        // 1 and 2 stay as six bare separators.
                        plan.resize(std::max(plan.size(), position + 1), none);
                        plan[position] = std::move(chunk);
                        return true;
                    });
}

const ExportFields::Plan& ExportFields::plan(qint64 id) const {
    // The result is a reference, so an unknown id needs an empty plan that outlives the call.
    static const Plan none;
    const auto found = m_plans.find(id);
    return found == m_plans.end() ? none : found->second;
}

void ExportFields::appendPart(std::string& text, const ScannedRow& row, int first) const {
    const char separator = separatorOf(m_dialect);
    for (int column = first; column < first + partColumnCount; ++column) {
        appendText(text, row.text(column), separator);
        text.push_back(separator);
    }
}

void ExportFields::appendRow(std::string& text, std::string_view part, const Plan& plan,
                             qint64 position, const std::optional<double>& measured,
                             const std::optional<double>& deviation, QByteArrayView verdict) const {
    const char separator = separatorOf(m_dialect);
    // The part's text and each plan entry already end in a separator, so they are joined without
    // adding one.
    text.append(part);
    if (position >= 0 && position < qint64(plan.size()))
        text.append(plan[std::size_t(position)]);
    else
        text.append(characteristicColumnCount, separator); // one the plan does not have
    appendNumber(text, measured, m_dialect);
    text.push_back(separator);
    appendNumber(text, deviation, m_dialect);
    text.push_back(separator);
    // The verdict is the last field: the line end follows it, not a separator.
    appendText(text, verdict, separator);
    text.append("\r\n");
}
