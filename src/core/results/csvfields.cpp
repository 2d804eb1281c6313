/*
 * Appends single CSV fields to a row; the caller adds the separators between them, so an absent
 * number leaves an empty field.
 */
#include "core/results/csvfields.h"

#include <algorithm>
#include <charconv>

void appendText(std::string& row, QByteArrayView text, char separator) {
    const bool quoted = std::any_of(text.begin(), text.end(), [separator](char c) {
        return c == separator || c == '"' || c == '\n' || c == '\r';
    });
    if (!quoted) {
        row.append(text.data(), std::size_t(text.size()));
        return;
    }
    row.push_back('"');
    for (char c : text) {
        if (c == '"')
            row.push_back('"');
        row.push_back(c);
    }
    row.push_back('"');
}

void appendNumber(std::string& row, const std::optional<double>& value, CsvDialect dialect) {
    if (!value)
        return;
    // The shortest text of a double has at most 24 characters, as -2.2250738585072014e-308 does,
    // so 32 are enough.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, *value).ptr;
    if (dialect == CsvDialect::DecimalComma)
        std::replace(digits, end, '.', ',');
    row.append(digits, std::size_t(end - digits));
}
