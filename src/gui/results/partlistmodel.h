#pragma once

#include "core/common/language.h"
#include "core/results/partquery.h"
#include "core/results/partrecord.h"

#include <QAbstractTableModel>
#include <QSqlQuery>
#include <QUuid>

#include <vector>

class ResultDatabase;

// The parts of a results store, newest first: time, serial, operator, plan,
// verdict and the count of characteristics OUT. Rows are read from the
// store's query as the view scrolls to them, a batch at a time, so that a
// store of any size opens at once.
class PartListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { Finished, Serial, Operator, Plan, Verdict, OutCount, ColumnCount };
    // The rows read at a time.
    static constexpr int batch = 256;

    explicit PartListModel(QObject* parent = nullptr);

    // Lists the parts of `database` the filter takes; the database stays
    // open while it is listed. False, with the database's problem, when the
    // query fails: the list is empty then.
    bool list(ResultDatabase& database, const PartFilter& filter);
    // No parts, and the store is let go.
    void clear();
    void setLanguage(Language language);

    // The part of a row; null outside the rows read.
    QUuid uuid(int row) const;
    // The row of a part among those read; -1 when it is not.
    int rowOf(const QUuid& uuid) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

  private:
    struct Row {
        QUuid uuid;
        QString finished;
        QString serial;
        QString operatorName;
        QString plan;
        PartVerdict verdict = PartVerdict::In;
        int outCount = 0;
    };
    // Up to `count` rows from the query, without telling the views.
    std::vector<Row> readRows(int count);

    std::vector<Row> m_rows;
    QSqlQuery m_query;
    bool m_more = false;
    Language m_language = Language::English;
};
