#include "core/results/resultscsv.h"

#include "core/results/partquery.h"
#include "core/results/resultdatabase.h"
#include "core/results/rowscan.h"

#include <QHash>
#include <QIODevice>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

const char* const exportColumns[16] = {"part",     "serial",   "finished_utc", "station",
                                       "operator", "plan",     "plan_sha256",  "feature",
                                       "quantity", "unit",     "nominal",      "upper",
                                       "lower",    "measured", "deviation",    "verdict"};

namespace {

// Bytes gathered before they go to the device.
constexpr std::size_t flushBytes = 1 << 16;

char separatorOf(CsvDialect dialect) {
    return dialect == CsvDialect::DecimalPoint ? ',' : ';';
}

void appendText(std::string& row, QByteArrayView text, char separator) {
    const std::string_view view(text.data(), std::size_t(text.size()));
    const char special[] = {separator, '"', '\n', '\r'};
    if (view.find_first_of(std::string_view(special, std::size(special))) == view.npos) {
        row.append(view);
        return;
    }
    row.push_back('"');
    for (char c : view) {
        if (c == '"')
            row.push_back('"');
        row.push_back(c);
    }
    row.push_back('"');
}

void appendText(std::string& row, const QVariant& value, char separator) {
    appendText(row, QByteArrayView(value.toString().toUtf8()), separator);
}

void appendNumber(std::string& row, const std::optional<double>& value, CsvDialect dialect) {
    if (!value)
        return;
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, *value).ptr;
    if (dialect == CsvDialect::DecimalComma)
        std::replace(digits, end, '.', ',');
    row.append(digits, std::size_t(end - digits));
}

// Gathers rows and writes them to the device in large pieces.
class RowSink {
  public:
    explicit RowSink(QIODevice& out) : m_out(out) { m_bytes.reserve(flushBytes + 4096); }

    std::string& row() { return m_bytes; }
    bool endRow() {
        m_bytes.append("\r\n");
        return m_bytes.size() < flushBytes || flush();
    }
    bool flush() {
        const bool written =
            m_out.write(m_bytes.data(), qint64(m_bytes.size())) == qint64(m_bytes.size());
        m_bytes.clear(); // keeps its room
        return written;
    }
    QString problem() const { return m_out.errorString(); }

  private:
    QIODevice& m_out;
    std::string m_bytes;
};

bool writeHeader(RowSink& sink, const char* const* names, int count, char separator) {
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            sink.row().push_back(separator);
        sink.row().append(names[i]);
    }
    return sink.endRow();
}

// Each plan version's characteristics, by their position, as the fields
// feature to lower with the separator after each.
using CharacteristicFields = QHash<qint64, std::vector<std::string>>;

bool readCharacteristics(ResultDatabase& database, CsvDialect dialect,
                         CharacteristicFields& fields) {
    const char separator = separatorOf(dialect);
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
                            appendNumber(chunk, row.number(column), dialect);
                            chunk.push_back(separator);
                        }
                        std::vector<std::string>& plan = fields[row.integer(0)];
                        const auto position = std::size_t(row.integer(1));
                        plan.resize(std::max(plan.size(), position + 1));
                        plan[position] = std::move(chunk);
                        return true;
                    });
}

// The fields part to plan_sha256 of each part the filter takes, with the
// separator after each, and its plan version.
struct PartFields {
    qint64 id = 0;
    qint64 planVersion = 0;
    std::string fields;
};

// The parts in the order of their ids, as their measurements are read.
bool readParts(ResultDatabase& database, const FilterClause& clause, char separator,
               std::vector<PartFields>& parts) {
    return scanRows(database,
                    "SELECT p.id, p.plan_version_id, p.uuid, p.serial, p.finished_utc, "
                    "p.station, p.operator_name, v.name, v.sha256 "
                    "FROM part p JOIN plan_version v ON v.id = p.plan_version_id" +
                        clause.sql + " ORDER BY p.id",
                    clause.values, [&](const ScannedRow& row) {
                        PartFields& part = parts.emplace_back();
                        part.id = row.integer(0);
                        part.planVersion = row.integer(1);
                        for (int column = 2; column <= 8; ++column) {
                            appendText(part.fields, row.text(column), separator);
                            part.fields.push_back(separator);
                        }
                        return true;
                    });
}

// Each measurement of the parts the clause chooses, by part in the order the
// store received them and by position.
QString measurementsStatement(const FilterClause& clause) {
    const QString chosen = clause.sql.isEmpty()
                               ? QString()
                               : " WHERE m.part_id IN (SELECT p.id FROM part p JOIN plan_version v "
                                 "ON v.id = p.plan_version_id" +
                                     clause.sql + ')';
    return "SELECT m.part_id, m.position, m.measured, m.deviation, m.verdict FROM measurement m" +
           chosen + " ORDER BY m.part_id, m.position";
}

} // namespace

std::optional<QString> exportCsv(ResultDatabase& database, const PartFilter& filter,
                                 CsvDialect dialect, QIODevice& out) {
    const char separator = separatorOf(dialect);
    const FilterClause clause = filterClause(filter);
    CharacteristicFields characteristics;
    std::vector<PartFields> parts;
    if (!readCharacteristics(database, dialect, characteristics) ||
        !readParts(database, clause, separator, parts))
        return database.problem();

    RowSink sink(out);
    if (!writeHeader(sink, exportColumns, std::size(exportColumns), separator))
        return sink.problem();
    bool written = true;
    // The measurements come part by part in the parts' order: each part and
    // its plan are found once.
    auto part = parts.begin();
    const std::vector<std::string>* plan = nullptr;
    const std::string noCharacteristic(6, separator);
    const bool read =
        scanRows(database, measurementsStatement(clause), clause.values, [&](const ScannedRow& m) {
            const qint64 partId = m.integer(0);
            if (!plan || part->id != partId) {
                part = std::lower_bound(part, parts.end(), partId,
                                        [](const PartFields& p, qint64 id) { return p.id < id; });
                plan = part == parts.end() || part->id != partId
                           ? nullptr
                           : &characteristics[part->planVersion];
                if (!plan)
                    return true; // a part the parts' reading did not take
            }
            const qint64 position = m.integer(1);
            std::string& row = sink.row();
            row.append(part->fields);
            row.append(position < qint64(plan->size()) ? (*plan)[std::size_t(position)]
                                                       : noCharacteristic);
            appendNumber(row, m.number(2), dialect);
            row.push_back(separator);
            appendNumber(row, m.number(3), dialect);
            row.push_back(separator);
            appendText(row, m.text(4), separator);
            written = sink.endRow();
            return written;
        });
    if (!read)
        return database.problem();
    if (!written)
        return sink.problem();
    if (!sink.flush())
        return sink.problem();
    return std::nullopt;
}

std::optional<QString> listCsv(ResultDatabase& database, const PartFilter& filter,
                               CsvDialect dialect, QIODevice& out) {
    static const char* const columns[PartsColumnCount] = {
        "part",     "serial", "started_utc", "finished_utc", "station",
        "operator", "plan",   "plan_sha256", "verdict",      "out_count"};
    const char separator = separatorOf(dialect);
    QSqlQuery query = queryParts(database, filter, true);
    if (!query.isActive()) {
        database.fail(query);
        return database.problem();
    }
    RowSink sink(out);
    if (!writeHeader(sink, columns, PartsColumnCount, separator))
        return sink.problem();
    while (query.next()) {
        std::string& row = sink.row();
        for (int column = 0; column < PartsColumnCount; ++column) {
            if (column > 0)
                row.push_back(separator);
            appendText(row, query.value(column), separator);
        }
        if (!sink.endRow())
            return sink.problem();
    }
    if (!sink.flush())
        return sink.problem();
    return std::nullopt;
}
