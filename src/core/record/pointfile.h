#pragma once

#include "core/record/pointlist.h"
#include "core/settings/settings.h"

#include <QIODevice>
#include <QString>

#include <functional>

// Point files: plain 8-bit text, one line per point, CR LF line ends.
// Fields are separated by a blank and a tab (text formats) or a blank and a
// comma (CSV); the writer turns decimal marks as the format asks.

// ".csv" for ExcelCsv, ".txt" for the two text formats.
QString pointFileExtension(OutputFormat outputFormat);

// Writes the points in list order, each as exactly `axisCount` fields and
// CR LF; false as soon as the device takes a byte less. A line's words are
// its runs of non-white-space bytes; a missing word is written as "0", and a
// word of 32 or more bytes ends the split, so it and every word after it
// count as missing.
bool writePointLines(QIODevice& out, const PointList& points, OutputFormat outputFormat,
                     int axisCount);

// How the reader takes a comma: as a field separator in CSV files, otherwise
// as a decimal mark. Decided by the path: ".csv" anywhere, case-sensitive.
enum class CommaRule { DecimalMark, FieldSeparator };
CommaRule commaRuleFor(const QString& path);

struct PointFileReading {
    enum Outcome { Read, LetterFound, ReadFailed };
    Outcome outcome = Read;
    PointList points;          // empty unless the whole file was read
    qsizetype refusedLine = 0; // LetterFound: the line of the first letter, counted from 1
    QByteArray refusedWord{};  // LetterFound: the word that holds it
};

// Reads point lines up to the end of the device. Lines end at LF, a CR in
// front of it is dropped, and the last line needs no line end. A comma becomes
// a blank or a point by the comma rule, a tab a blank; an ASCII letter refuses
// the whole file; every other byte is kept as it is.
PointFileReading readPointLines(QIODevice& in, CommaRule commas);

// Reads the point lines as readPointLines does, but hands each to `take` as
// soon as it is read and keeps none, in memory of the size of a piece: for
// the values of a file without its list. The points stay empty; after a
// refusal or a failure to read, `take` has had some of the lines.
PointFileReading scanPointLines(QIODevice& in, CommaRule commas,
                                const std::function<void(QByteArrayView)>& take);

// Cuts an extension of one to five characters off the path: looks at most at
// the last six characters, never at the first unless it is the only one, and
// stops at a directory separator or a drive colon.
void stripExtension(QString& path);
