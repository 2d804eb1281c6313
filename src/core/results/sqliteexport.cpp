#include "core/results/sqliteexport.h"

#include "core/results/exportfields.h"
#include "core/results/orderedblocks.h"
#include "core/results/partquery.h"
#include "core/results/resultdatabase.h"
#include "core/results/rowscan.h"

#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace {

// A part the export takes.
struct Listed {
    qint64 id = 0;
    qint64 planVersion = 0;
};

// About this many rows make one block, some 1.6 MB of text.
constexpr std::size_t blockRows = 8192;
// A reader makes a block in about ten times the time the calling thread
// takes to write it; more readers than this would only hold more blocks.
constexpr int mostReaders = 8;
// A reader waits for a writer's checkpoint rather than failing at once.
constexpr int busyMs = 10000;

const std::string partsStatement = std::string("SELECT p.id, p.plan_version_id, ") +
                                   exportPartColumns + partsWithPlans +
                                   " WHERE p.id BETWEEN ? AND ? ORDER BY p.id";
constexpr char measurementsStatement[] = "SELECT part_id, position, measured, deviation, verdict "
                                         "FROM measurement WHERE part_id BETWEEN ? AND ? "
                                         "ORDER BY part_id, position";

bool listParts(ResultDatabase& database, const FilterClause& clause, std::vector<Listed>& parts) {
    return scanRows(database,
                    "SELECT p.id, p.plan_version_id" + QString(partsWithPlans) + clause.sql +
                        " ORDER BY p.id",
                    clause.values, [&](const ScannedRow& row) {
                        parts.push_back({row.integer(0), row.integer(1)});
                        return true;
                    });
}

// The first part of each block, and the end.
std::vector<std::size_t> blockStarts(const std::vector<Listed>& parts, const ExportFields& fields) {
    std::vector<std::size_t> starts;
    std::size_t rows = blockRows;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (rows >= blockRows) {
            starts.push_back(i);
            rows = 0;
        }
        rows += std::max<std::size_t>(1, fields.plan(parts[i].planVersion).size());
    }
    starts.push_back(parts.size());
    return starts;
}

// Makes one block's rows after another on a connection of its own. The
// block's parts whose ids follow each other are read as one range.
class BlockReader : public BlockMaker {
  public:
    BlockReader(const QString& path, const ExportFields& fields, const std::vector<Listed>& listed,
                const std::vector<std::size_t>& starts)
        : m_path(path), m_fields(fields), m_listed(listed), m_starts(starts) {
        // Used by this thread alone, so without SQLite's lock around every call.
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            m_problem = problem();
            return;
        }
        sqlite3_busy_timeout(m_db, busyMs);
        if (sqlite3_prepare_v2(m_db, partsStatement.c_str(), -1, &m_parts, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(m_db, measurementsStatement, -1, &m_rows, nullptr) != SQLITE_OK)
            m_problem = problem();
    }
    ~BlockReader() override {
        sqlite3_finalize(m_parts);
        sqlite3_finalize(m_rows);
        sqlite3_close(m_db);
    }
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    std::optional<QString> make(std::size_t index, std::string& text) override {
        if (m_problem)
            return m_problem;
        const Listed* first = m_listed.data() + m_starts[index];
        const Listed* const end = m_listed.data() + m_starts[index + 1];
        while (first != end) {
            const Listed* last = first;
            while (last + 1 != end && (last + 1)->id == last->id + 1)
                ++last;
            if (!readParts(first->id, last->id) || !readRows(first->id, last->id, text))
                return problem();
            first = last + 1;
        }
        return std::nullopt;
    }

  private:
    // A part's fields within `m_partText`, and its plan.
    struct Part {
        qint64 id;
        const ExportFields::Plan* plan;
        std::size_t at;
    };

    QString problem() const {
        return QString("%1: %2").arg(m_path, QString::fromUtf8(sqlite3_errmsg(m_db)));
    }

    static bool stepAll(sqlite3_stmt* statement, qint64 from, qint64 to, auto&& take) {
        sqlite3_bind_int64(statement, 1, from);
        sqlite3_bind_int64(statement, 2, to);
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW)
            take();
        sqlite3_reset(statement);
        return step == SQLITE_DONE;
    }

    bool readParts(qint64 from, qint64 to) {
        m_part.clear();
        m_partText.clear();
        const SqliteRow row(m_parts);
        return stepAll(m_parts, from, to, [&] {
            m_part.push_back({row.integer(0), &m_fields.plan(row.integer(1)), m_partText.size()});
            m_fields.appendPart(m_partText, row, 2);
        });
    }

    // The measurements of the parts just read.
    bool readRows(qint64 from, qint64 to, std::string& text) {
        m_part.push_back({to + 1, nullptr, m_partText.size()}); // marks the end of the last
        auto part = m_part.begin();
        const SqliteRow row(m_rows);
        return stepAll(m_rows, from, to, [&] {
            const qint64 id = row.integer(0);
            while (part->id < id)
                ++part;
            const std::string_view fields(m_partText.data() + part->at, (part + 1)->at - part->at);
            m_fields.appendRow(text, fields, *part->plan, row.integer(1), row.number(2),
                               row.number(3), row.text(4));
        });
    }

    const QString m_path;
    const ExportFields& m_fields;
    const std::vector<Listed>& m_listed;
    const std::vector<std::size_t>& m_starts;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_parts = nullptr;
    sqlite3_stmt* m_rows = nullptr;
    std::optional<QString> m_problem;
    std::vector<Part> m_part;
    std::string m_partText;
};

} // namespace

std::optional<QString>
writeSqliteRows(ResultDatabase& database, const FilterClause& clause, const ExportFields& fields,
                const std::function<std::optional<QString>(const std::string&)>& write) {
    std::vector<Listed> parts;
    if (!listParts(database, clause, parts))
        return database.problem();
    const std::vector<std::size_t> starts = blockStarts(parts, fields);
    return makeBlocksInOrder(
        starts.size() - 1, std::clamp(QThread::idealThreadCount(), 1, mostReaders),
        [&] { return std::make_unique<BlockReader>(database.where(), fields, parts, starts); },
        write);
}
