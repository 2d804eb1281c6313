#pragma once

#include <QByteArrayView>

#include <optional>
#include <string>

// Results as CSV in the point files' two dialects: decimal point with commas
// between fields, or decimal comma with semicolons, for spreadsheets set to
// either. Text is UTF-8, lines end in CR LF, and a field holding the
// separator, a quote or a line break is quoted ("" for a quote). Numbers are
// written in as few digits as read back as the very doubles.
enum class CsvDialect { DecimalPoint, DecimalComma };

inline char separatorOf(CsvDialect dialect) {
    return dialect == CsvDialect::DecimalPoint ? ',' : ';';
}

// Appends a text field, quoted where it must be.
void appendText(std::string& row, QByteArrayView text, char separator);

// Appends a number, or nothing for none.
void appendNumber(std::string& row, const std::optional<double>& value, CsvDialect dialect);
