/*
 * Writes the parts of a store as CSV, either one row per part and characteristic or one row per
 * part. The rows made here gather in a RowSink, which passes them to the device in large pieces,
 * so the text held stays small however long the output is. An export reads the plans, writes the
 * header and then takes one of two ways: a writer made for SQLite, or a joined query for other
 * stores. A failure comes back as the text of the store or of the device.
 */
#include "core/results/resultscsv.h"

#include "core/results/exportfields.h"
#include "core/results/partquery.h"
#include "core/results/resultdatabase.h"
#include "core/results/rowscan.h"
#include "core/results/sqliteexport.h"

#include <QIODevice>
#include <QSqlQuery>

#include <string>

// The header is written from these names while the rows come from ExportFields, so a change of
// order or number here needs the same change there.
const char* const exportColumns[16] = {"part",     "serial",   "finished_utc", "station",
                                       "operator", "plan",     "plan_sha256",  "feature",
                                       "quantity", "unit",     "nominal",      "upper",
                                       "lower",    "measured", "deviation",    "verdict"};

namespace {

// Bytes gathered before they go to the device.
constexpr std::size_t flushBytes = 1 << 16;

// A null value becomes an empty field, as its toString() is empty. The UTF-8 bytes are a temporary
// that lives until the call ends, as long as the view needs it.
void appendText(std::string& row, const QVariant& value, char separator) {
    appendText(row, QByteArrayView(value.toString().toUtf8()), separator);
}

// Fewer bytes taken than offered is a failure too; there is no second try for the rest.
std::optional<QString> writeAll(QIODevice& out, const std::string& text) {
    if (out.write(text.data(), qint64(text.size())) == qint64(text.size()))
        return std::nullopt;
    return out.errorString();
}

// Gathers rows and writes them to the device in large pieces.
class RowSink {
  public:
    // A flush comes only after a whole row, so the buffer runs past 65536 bytes by up to one row.
    // The 4096 extra bytes let a row of that length fit without a new allocation.
    explicit RowSink(QIODevice& out) : m_out(out) { m_bytes.reserve(flushBytes + 4096); }

    // This is the whole buffer, with earlier rows still in it: callers may only append.
    std::string& row() { return m_bytes; }
    // Once a row is whole: false when the device failed.
    bool endRow() { return m_bytes.size() < flushBytes || flush(); }
    // The bytes are dropped even when the write failed, so the caller must stop then; going on
    // would leave a gap in the output.
    bool flush() {
        const bool written = !writeAll(m_out, m_bytes);
        m_bytes.clear(); // keeps its room
        return written;
    }
    QString problem() const { return m_out.errorString(); }

  private:
    QIODevice& m_out;
    std::string m_bytes;
};

void appendHeader(std::string& row, const char* const* names, int count, char separator) {
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            row.push_back(separator);
        row.append(names[i]);
    }
    row.append("\r\n");
}

// The rows through one query of the store's own driver, for a store on a
// server: each measurement joined with its part, by part in the order the
// store received them and by position.
std::optional<QString> writeJoinedRows(ResultDatabase& database, const FilterClause& clause,
                                       const ExportFields& fields, QIODevice& out) {
    RowSink sink(out);
    // scanRows also returns true when the callback stops it, so a failed device needs this flag of
    // its own.
    bool written = true;
    qint64 partId = -1;
    std::string part;
    const ExportFields::Plan* plan = nullptr;
    // The callback's indexes follow this column list: 0 and 1 are the ids, the part's columns
    // start at 2 and must fill 2 to 8, which puts position at 9, measured at 10, deviation at 11
    // and verdict at 12. The filter's values are bound, not put into the text.
    const bool read = scanRows(
        database,
        QString("SELECT m.part_id, p.plan_version_id, %1, m.position, m.measured, m.deviation, "
                "m.verdict%2 JOIN measurement m ON m.part_id = p.id%3 "
                "ORDER BY m.part_id, m.position")
            .arg(exportPartColumns, partsWithPlans, clause.sql),
        clause.values, [&](const ScannedRow& row) {
            // Rows of one part are adjacent thanks to the ORDER BY, so its shared fields are
            // formatted once and reused for each of its measurements.
            if (row.integer(0) != partId) {
                partId = row.integer(0);
                plan = &fields.plan(row.integer(1));
                part.clear();
                fields.appendPart(part, row, 2);
            }
            fields.appendRow(sink.row(), part, *plan, row.integer(9), row.number(10),
                             row.number(11), row.text(12));
            written = sink.endRow();
            return written;
        });
    if (!read)
        return database.problem();
    // The last piece is usually below the flush size and still in the buffer, so it must be
    // flushed here.
    if (!written || !sink.flush())
        return sink.problem();
    return std::nullopt;
}

} // namespace

std::optional<QString> exportCsv(ResultDatabase& database, const PartFilter& filter,
                                 CsvDialect dialect, QIODevice& out) {
    const FilterClause clause = filterClause(filter);
    ExportFields fields(dialect);
    if (!fields.readPlans(database))
        return database.problem();
    std::string header;
    appendHeader(header, exportColumns, std::size(exportColumns), separatorOf(dialect));
    // Written after the plans are read, so a store that fails there leaves no output at all.
    if (std::optional<QString> problem = writeAll(out, header))
        return problem;
    if (sqliteHandle(database))
        return writeSqliteRows(database, clause, fields,
                               [&](const std::string& text) { return writeAll(out, text); });
    return writeJoinedRows(database, clause, fields, out);
}

std::optional<QString> listCsv(ResultDatabase& database, const PartFilter& filter,
                               CsvDialect dialect, QIODevice& out) {
    // The names must stand in the column order of queryParts. One too many does not compile, but a
    // missing one would leave a null pointer for appendHeader.
    static const char* const columns[PartsColumnCount] = {
        "part",     "serial", "started_utc", "finished_utc", "station",
        "operator", "plan",   "plan_sha256", "verdict",      "out_count"};
    const char separator = separatorOf(dialect);
    QSqlQuery query = queryParts(database, filter, true);
    // An inactive query is one that failed to run; fail() moves its error into the database's
    // problem, which is then returned.
    if (!query.isActive()) {
        database.fail(query);
        return database.problem();
    }
    RowSink sink(out);
    // The header waits in the sink like a row, so a listing without parts still writes it at the
    // final flush.
    appendHeader(sink.row(), columns, PartsColumnCount, separator);
    while (query.next()) {
        std::string& row = sink.row();
        for (int column = 0; column < PartsColumnCount; ++column) {
            if (column > 0)
                row.push_back(separator);
            appendText(row, query.value(column), separator);
        }
        row.append("\r\n");
        if (!sink.endRow())
            return sink.problem();
    }
    if (!sink.flush())
        return sink.problem();
    return std::nullopt;
}
