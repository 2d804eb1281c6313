/*
 * Shows a parts query as a table whose rows are read on demand. list runs the query and reads the
 * first batch; a view then asks canFetchMore and calls fetchMore for further ones until readRows
 * meets the end. m_query and m_more carry the state between these calls: the query stands at the
 * last row read, and m_more tells whether it may still give rows. The verdict is put into words
 * when it is shown, so a change of language needs no new query.
 */
#include "gui/results/partlistmodel.h"

#include "core/results/partstore.h"
#include "core/results/resultdatabase.h"
#include "gui/results/resultstexts.h"

#include <QBrush>
#include <QColor>
#include <QSqlError>

#include <iterator>

PartListModel::PartListModel(QObject* parent) : QAbstractTableModel(parent) {}

bool PartListModel::list(ResultDatabase& database, const PartFilter& filter) {
    beginResetModel();
    m_rows.clear();
    m_query = queryParts(database, filter, true);
    m_more = m_query.isActive();
    if (m_more)
        m_rows = readRows(batch);
    endResetModel();
    // A result that ended within the first batch was already finished by readRows and is inactive
    // without an error, so inactivity alone does not mean failure.
    if (m_query.isActive() || m_query.lastError().type() == QSqlError::NoError)
        return true;
    return database.fail(m_query);
}

void PartListModel::clear() {
    beginResetModel();
    m_rows.clear();
    // Assigning an empty query releases the old one, which a partly read list would otherwise keep
    // open.
    m_query = QSqlQuery();
    m_more = false;
    endResetModel();
}

void PartListModel::setLanguage(Language language) {
    m_language = language;
    headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (!m_rows.empty())
        emit dataChanged(index(0, Verdict), index(rowCount() - 1, Verdict));
}

// Moves the query forward, so each row is given out once and the caller has to keep what it gets.
// Fewer than `count` rows come back when the query ends, and m_more is false from then on.
std::vector<PartListModel::Row> PartListModel::readRows(int count) {
    std::vector<Row> rows;
    while (int(rows.size()) < count) {
        if (!m_query.next()) {
            m_more = false;
            m_query.finish(); // lets the store's snapshot go
            break;
        }
        Row row;
        row.uuid = QUuid::fromString(m_query.value(PartsUuid).toString());
        row.finished = recordTimeText(timeFromStore(m_query.value(PartsFinished).toString()));
        row.serial = m_query.value(PartsSerial).toString();
        row.operatorName = m_query.value(PartsOperator).toString();
        row.plan = m_query.value(PartsPlan).toString();
        // A stored verdict name that is not recognised counts as Incomplete, not as a pass.
        row.verdict = partVerdictNamed(m_query.value(PartsVerdict).toString())
                          .value_or(PartVerdict::Incomplete);
        row.outCount = m_query.value(PartsOutCount).toInt();
        rows.push_back(std::move(row));
    }
    return rows;
}

QUuid PartListModel::uuid(int row) const {
    return row >= 0 && row < rowCount() ? m_rows[std::size_t(row)].uuid : QUuid();
}

// Searches the rows in memory: a part in a batch not yet fetched gives -1 even though the query
// would still reach it.
int PartListModel::rowOf(const QUuid& uuid) const {
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        if (m_rows[row].uuid == uuid)
            return int(row);
    return -1;
}

int PartListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PartListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PartListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows[std::size_t(index.row())];
    if (role == Qt::DisplayRole) {
        switch (Column(index.column())) {
        case Finished:
            return row.finished;
        case Serial:
            return row.serial;
        case Operator:
            return row.operatorName;
        case Plan:
            return row.plan;
        case Verdict:
            return partVerdictText(row.verdict, m_language);
        case OutCount:
            return row.outCount;
        case ColumnCount:
            break;
        }
    }
    if (role == Qt::TextAlignmentRole && index.column() == OutCount)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ForegroundRole && index.column() == Verdict && row.verdict == PartVerdict::Out)
        return QBrush(QColor(200, 0, 0));
    return {};
}

QVariant PartListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    const Bilingual* const names[ColumnCount] = {
        &ResultsText::finished, &ResultsText::serial,  &ResultsText::operatorName,
        &ResultsText::planName, &ResultsText::verdict, &ResultsText::outCount};
    return names[section]->in(m_language);
}

bool PartListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_more;
}

void PartListModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !m_more)
        return;
    // Reading comes before beginInsertRows because the number of new rows is not known until then.
    // With exactly 256 parts the first batch leaves m_more true; the next call reads none, clears
    // it and returns without announcing an insertion.
    std::vector<Row> rows = readRows(batch);
    if (rows.empty())
        return;
    const int first = rowCount();
    // The last index is inclusive: with 256 rows held and 100 read, rows 256 to 355 are announced.
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    std::move(rows.begin(), rows.end(), std::back_inserter(m_rows));
    endInsertRows();
}
