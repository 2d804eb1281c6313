#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// A quick pass over JSON text before it is parsed: how many values it
// holds, so that a huge text is refused before a parser builds it, and the
// first key that one object holds twice, which a parser would silently take
// the last of.
struct JsonScan {
    qsizetype values = 0; // objects, lists, texts, numbers, true, false, null
    std::optional<QString> repeatedKey;
};

// Stops as soon as the text holds more than `mostValues` values. Linear in
// the text; what is not JSON gives some result, and the parser judges it.
JsonScan scanJson(QByteArrayView json, qsizetype mostValues);
