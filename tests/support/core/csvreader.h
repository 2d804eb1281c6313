#pragma once

#include <QByteArray>
#include <QList>

// Rows of CSV text split into fields, quotes undone: a quoted field may hold
// the separator, "" for a quote and line breaks. Rows end in CR LF.
inline QList<QList<QByteArray>> readCsv(const QByteArray& text, char separator) {
    QList<QList<QByteArray>> rows;
    QList<QByteArray> row;
    QByteArray field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field.append(text[++i]);
            else if (c == '"')
                quoted = false;
            else
                field.append(c);
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            row.append(field);
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row.append(field);
            rows.append(row);
            row.clear();
            field.clear();
            ++i;
        } else {
            field.append(c);
        }
    }
    return rows;
}
