#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QUuid>

#include <optional>

class ResultDatabase;

// Which parts: of a plan (by name), finished within a time range, or chosen
// by UUID. An empty filter takes every part.
struct PartFilter {
    QString plan;
    std::optional<QDateTime> since; // finished at or after
    std::optional<QDateTime> until; // finished before
    QList<QUuid> parts;
};

// The columns of `queryParts`, in this order.
enum PartsColumn {
    PartsUuid,
    PartsSerial,
    PartsStarted,
    PartsFinished,
    PartsStation,
    PartsOperator,
    PartsPlan,
    PartsPlanSha256,
    PartsVerdict,
    PartsOutCount,
    PartsColumnCount
};

// The parts the filter takes, newest first, as an active query that fetches
// its rows as they are read (so a view can fetch as it scrolls); inactive
// with its error when it failed. Forward-only for reading once.
QSqlQuery queryParts(ResultDatabase& database, const PartFilter& filter, bool forwardOnly = false);

// The parts joined with their plan versions, as a filter's clause names them.
inline constexpr char partsWithPlans[] =
    " FROM part p JOIN plan_version v ON v.id = p.plan_version_id";

// The WHERE clause of a filter over `partsWithPlans`, and its values in order.
struct FilterClause {
    QString sql; // empty, or " WHERE ..."
    QVariantList values;
};
FilterClause filterClause(const PartFilter& filter);
