/*
 * Turns a PartFilter into SQL: filterClause() collects conditions with ? marks and, in the same
 * order, the values to bind, and queryParts() puts the clause into its statement. Marks and values
 * are matched by position, so a new condition has to append both at the same point.
 */
#include "core/results/partquery.h"

#include "core/results/partstore.h"
#include "core/results/resultdatabase.h"

#include <QStringList>

FilterClause filterClause(const PartFilter& filter) {
    QStringList conditions;
    FilterClause clause;
    if (!filter.plan.isEmpty()) {
        conditions.append("v.name = ?");
        clause.values.append(filter.plan);
    }
    if (filter.since) {
        conditions.append("p.finished_utc >= ?");
        clause.values.append(storedTime(*filter.since));
    }
    if (filter.until) {
        conditions.append("p.finished_utc < ?");
        clause.values.append(storedTime(*filter.until));
    }
    if (!filter.parts.isEmpty()) {
        QStringList marks;
        for (const QUuid& uuid : filter.parts) {
            marks.append("?");
            clause.values.append(uuid.toString(QUuid::WithoutBraces));
        }
        // Three UUIDs give p.uuid IN (?, ?, ?).
        conditions.append(QString("p.uuid IN (%1)").arg(marks.join(", ")));
    }
    if (!conditions.isEmpty())
        clause.sql = " WHERE " + conditions.join(" AND ");
    return clause;
}

QSqlQuery queryParts(ResultDatabase& database, const PartFilter& filter, bool forwardOnly) {
    const FilterClause clause = filterClause(filter);
    QSqlQuery query(database.db());
    query.setForwardOnly(forwardOnly);
    // The columns stand in the order of PartsColumn, and p.id settles the order of parts finished
    // at the same time.
    execute(query,
            "SELECT p.uuid, p.serial, p.started_utc, p.finished_utc, p.station, "
            "p.operator_name, v.name, v.sha256, p.verdict, p.out_count" +
                QString(partsWithPlans) + clause.sql + " ORDER BY p.finished_utc DESC, p.id DESC",
            clause.values);
    return query;
}
