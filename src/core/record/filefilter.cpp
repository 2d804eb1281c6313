#include "core/record/filefilter.h"

#include <QStringList>

namespace {

// The name with its patterns in parentheses at its end: a trailing
// parenthesised group of the name is taken to be its pattern list and replaced.
QString withPatterns(QString name, const QString& patterns) {
    name = name.trimmed();
    const qsizetype open = name.lastIndexOf('(');
    if (open >= 0 && name.endsWith(')'))
        name.truncate(open);
    else
        name += ' ';
    return name + '(' + patterns + ')';
}

} // namespace

QString qtFileFilter(const QString& pairs) {
    const QStringList parts = pairs.split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size() && !parts[i].isEmpty(); i += 2) {
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        filters << withPatterns(parts[i], patterns.join(' '));
    }
    return filters.join(";;");
}
