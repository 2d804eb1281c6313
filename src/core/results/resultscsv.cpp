#include "core/results/resultscsv.h"

#include "core/results/measurementscan.h"
#include "core/results/partquery.h"
#include "core/results/resultdatabase.h"

#include <QHash>
#include <QIODevice>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <charconv>
#include <vector>

const char* const exportColumns[16] = {"part",     "serial",   "finished_utc", "station",
                                       "operator", "plan",     "plan_sha256",  "feature",
                                       "quantity", "unit",     "nominal",      "upper",
                                       "lower",    "measured", "deviation",    "verdict"};

namespace {

// Bytes gathered before they go to the device.
constexpr qsizetype flushBytes = 1 << 16;

char separatorOf(CsvDialect dialect) {
    return dialect == CsvDialect::DecimalPoint ? ',' : ';';
}

void appendText(QByteArray& row, QByteArrayView text, char separator) {
    const bool quoted = text.contains(separator) || text.contains('"') || text.contains('\n') ||
                        text.contains('\r');
    if (!quoted) {
        row.append(text);
        return;
    }
    row.append('"');
    for (char c : text) {
        if (c == '"')
            row.append('"');
        row.append(c);
    }
    row.append('"');
}

void appendText(QByteArray& row, const QVariant& value, char separator) {
    appendText(row, QByteArrayView(value.toString().toUtf8()), separator);
}

void appendNumber(QByteArray& row, const std::optional<double>& value, CsvDialect dialect) {
    if (!value)
        return;
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, *value).ptr;
    if (dialect == CsvDialect::DecimalComma)
        std::replace(digits, end, '.', ',');
    row.append(digits, end - digits);
}

// Gathers rows and writes them to the device in large pieces.
class RowSink {
  public:
    explicit RowSink(QIODevice& out) : m_out(out) { m_bytes.reserve(flushBytes + 4096); }

    QByteArray& row() { return m_bytes; }
    bool endRow() {
        m_bytes.append("\r\n");
        return m_bytes.size() < flushBytes || flush();
    }
    bool flush() {
        const bool written = m_out.write(m_bytes) == m_bytes.size();
        m_bytes.resize(0); // keeps its room

        return written;
    }
    QString problem() const { return m_out.errorString(); }

  private:
    QIODevice& m_out;
    QByteArray m_bytes;
};

bool writeHeader(RowSink& sink, const char* const* names, int count, char separator) {
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            sink.row().append(separator);
        sink.row().append(names[i]);
    }
    return sink.endRow();
}

// Each plan version's characteristics, by their position, as the fields
// feature to lower with the separator after each.
using CharacteristicFields = QHash<qint64, std::vector<QByteArray>>;

bool readCharacteristics(ResultDatabase& database, CsvDialect dialect,
                         CharacteristicFields& fields) {
    const char separator = separatorOf(dialect);
    QSqlQuery query(database.db());
    query.setForwardOnly(true);
    if (!execute(query, "SELECT plan_version_id, position, feature, quantity, unit, nominal, "
                        "upper_limit, lower_limit FROM characteristic "
                        "ORDER BY plan_version_id, position"))
        return database.fail(query);
    while (query.next()) {
        QByteArray chunk;
        for (int column = 2; column <= 4; ++column) {
            appendText(chunk, query.value(column), separator);
            chunk.append(separator);
        }
        for (int column = 5; column <= 7; ++column) {
            const QVariant value = query.value(column);
            appendNumber(chunk, value.isNull() ? std::nullopt : std::optional(value.toDouble()),
                         dialect);
            chunk.append(separator);
        }
        std::vector<QByteArray>& plan = fields[query.value(0).toLongLong()];
        plan.resize(std::max<std::size_t>(plan.size(), query.value(1).toUInt() + 1));
        plan[query.value(1).toUInt()] = std::move(chunk);
    }
    return true;
}

// The fields part to plan_sha256 of each part the filter takes, with the
// separator after each, and its plan version.
struct PartFields {
    QByteArray fields;
    qint64 planVersion = 0;
};

bool readParts(ResultDatabase& database, const FilterClause& clause, char separator,
               QHash<qint64, PartFields>& parts) {
    QSqlQuery query(database.db());
    query.setForwardOnly(true);
    if (!execute(query,
                 "SELECT p.id, p.plan_version_id, p.uuid, p.serial, p.finished_utc, p.station, "
                 "p.operator_name, v.name, v.sha256 "
                 "FROM part p JOIN plan_version v ON v.id = p.plan_version_id" +
                     clause.sql,
                 clause.values))
        return database.fail(query);
    while (query.next()) {
        PartFields part;
        part.planVersion = query.value(1).toLongLong();
        for (int column = 2; column <= 8; ++column) {
            appendText(part.fields, query.value(column), separator);
            part.fields.append(separator);
        }
        parts.insert(query.value(0).toLongLong(), std::move(part));
    }
    return true;
}

} // namespace

std::optional<QString> exportCsv(ResultDatabase& database, const PartFilter& filter,
                                 CsvDialect dialect, QIODevice& out) {
    const char separator = separatorOf(dialect);
    const FilterClause clause = filterClause(filter);
    CharacteristicFields characteristics;
    QHash<qint64, PartFields> parts;
    if (!readCharacteristics(database, dialect, characteristics) ||
        !readParts(database, clause, separator, parts))
        return database.problem();

    RowSink sink(out);
    if (!writeHeader(sink, exportColumns, std::size(exportColumns), separator))
        return sink.problem();
    bool written = true;
    const bool read = scanMeasurements(database, clause, [&](const MeasurementRow& m) {
        const PartFields& part = parts[m.part];
        const std::vector<QByteArray>& plan = characteristics[part.planVersion];
        QByteArray& row = sink.row();
        row.append(part.fields);
        row.append(m.position < qint64(plan.size()) ? plan[m.position] : QByteArray(6, separator));
        appendNumber(row, m.measured, dialect);
        row.append(separator);
        appendNumber(row, m.deviation, dialect);
        row.append(separator);
        appendText(row, m.verdict, separator);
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
        QByteArray& row = sink.row();
        for (int column = 0; column < PartsColumnCount; ++column) {
            if (column > 0)
                row.append(separator);
            appendText(row, query.value(column), separator);
        }
        if (!sink.endRow())
            return sink.problem();
    }
    if (!sink.flush())
        return sink.problem();
    return std::nullopt;
}
