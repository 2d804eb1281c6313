/*
 * Turns point lines into file text and back. Writing splits each line into words, fills up missing
 * axes with 0 and gathers the result in chunks for the device. Reading goes through the input in
 * blocks, converts separators byte by byte and cuts the text at each LF, carrying an unfinished
 * line into the next block. A failure while reading yields a status with no points.
 */
#include "record/pointfile.h"

#include "settings/settings.h"

#include <QByteArrayView>

#include <cstring>

namespace {

constexpr qsizetype maxWordLength = 31;
constexpr qsizetype chunkSize = 1 << 16;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Appends a field with its decimal marks turned: each byte is judged by its
// value before the change, so a swapped mark is never swapped back.
void appendField(QByteArray& out, QByteArrayView word, int outputFormat) {
    for (char c : word) {
        // A comma becomes a point whatever the format, so a CSV field never contains the
        // separator.
        if (c == ',')
            c = '.';
        else if (c == '.' && outputFormat == TextDecimalComma)
            c = ',';
        out += c;
    }
}

// The next word of `line` at or after `pos`, moving `pos` past it; empty at the end.
QByteArrayView nextWord(QByteArrayView line, qsizetype& pos) {
    while (pos < line.size() && isSpace(line[pos]))
        ++pos;
    // At the end of the line start equals the size, and the slice below is empty rather than out
    // of range.
    const qsizetype start = pos;
    while (pos < line.size() && !isSpace(line[pos]))
        ++pos;
    return line.sliced(start, pos - start);
}

// Writes exactly axisCount fields: "1.5 2" for three axes becomes "1,5", "2" and "0" with
// TextDecimalComma. Words beyond axisCount are dropped.
void appendPointLine(QByteArray& out, QByteArrayView line, int outputFormat, int axisCount) {
    // The tab of the separator becomes a comma in CSV files.
    const char* separator = outputFormat == ExcelCsv ? " ," : " \t";
    qsizetype pos = 0;
    bool splitEnded = false;
    for (int k = 0; k < axisCount; ++k) {
        if (k > 0)
            out += separator;
        const QByteArrayView word = splitEnded ? QByteArrayView() : nextWord(line, pos);
        // Once set, this stays set: an overlong word is replaced by 0 as a whole, and so is every
        // field after it, even if more words follow.
        splitEnded = splitEnded || word.isEmpty() || word.size() > maxWordLength;
        if (splitEnded)
            out += '0';
        else
            appendField(out, word, outputFormat);
    }
    out += "\r\n";
}

char convertRead(char c, CommaRule commas) {
    // With FieldSeparator "1,5" is read as two fields, "1 5"; with DecimalMark it is one number,
    // "1.5".
    if (c == ',')
        return commas == CommaRule::FieldSeparator ? ' ' : '.';
    if (c == '\t')
        return ' ';
    return c;
}

// Adds a finished line without the CR in front of its LF.
void appendReadLine(PointList& points, QByteArray& line) {
    if (line.endsWith('\r'))
        line.chop(1);
    points.append(line);
    // The caller goes on appending to this same buffer, so it must be empty for the next line.
    line.clear();
}

} // namespace

QString pointFileExtension(int outputFormat) {
    return outputFormat == ExcelCsv ? QStringLiteral(".csv") : QStringLiteral(".txt");
}

QByteArray formatPointLine(const QByteArray& line, int outputFormat, int axisCount) {
    QByteArray out;
    appendPointLine(out, line, outputFormat, axisCount);
    return out;
}

bool writePointLines(QIODevice& out, const PointList& points, int outputFormat, int axisCount) {
    QByteArray chunk;
    chunk.reserve(chunkSize + 256);
    for (const QByteArray& line : points) {
        appendPointLine(chunk, line, outputFormat, axisCount);
        // Tested only after a whole line, so a chunk may grow past chunkSize but never ends inside
        // a line.
        if (chunk.size() >= chunkSize) {
            // A short write counts as a failure too; chunks written before it stay in the device.
            if (out.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    // Writes the rest below chunkSize; an empty list writes nothing and succeeds.
    return chunk.isEmpty() || out.write(chunk) == chunk.size();
}

CommaRule commaRuleFor(const QString& path) {
    return path.contains(QLatin1String(".csv")) ? CommaRule::FieldSeparator
                                                : CommaRule::DecimalMark;
}

PointFileReading readPointLines(QIODevice& in, CommaRule commas) {
    PointFileReading reading;
    QByteArray buffer(chunkSize, Qt::Uninitialized);
    QByteArray line;
    qint64 n;
    while ((n = in.read(buffer.data(), buffer.size())) > 0) {
        char* const data = buffer.data();
        for (qint64 i = 0; i < n; ++i) {
            // One letter anywhere rejects the whole file, even "1e5", and drops the points
            // gathered so far.
            if (isAsciiLetter(data[i]))
                return {PointFileReading::LetterFound, {}};
            data[i] = convertRead(data[i], commas);
        }
        qint64 start = 0;
        while (const void* lf = std::memchr(data + start, '\n', size_t(n - start))) {
            const qint64 end = static_cast<const char*>(lf) - data;
            // The line may already hold its beginning from the previous block, so the part found
            // here is appended, not assigned.
            line.append(data + start, end - start);
            appendReadLine(reading.points, line);
            start = end + 1;
        }
        line.append(data + start, n - start);
    }
    // read() gives 0 at the end and a negative number on an error; both end the loop, and only the
    // error discards the points.
    if (n < 0)
        return {PointFileReading::ReadFailed, {}};
    // A last line without LF still counts, while a file ending in LF gets no extra empty point.
    if (!line.isEmpty())
        reading.points.append(line);
    return reading;
}

void StripExtension(QString& path) {
    const qsizetype size = path.size();
    // Only the last six characters are searched, and in longer paths never the first: "run1.txt"
    // is searched from index 7 down to 2 and cut at 4, while ".txt" keeps its name. An empty path
    // skips the loop.
    const qsizetype lowest = size == 1 ? 0 : std::max<qsizetype>(1, size - 6);
    for (qsizetype i = size - 1; i >= lowest; --i) {
        const QChar c = path[i];
        // A separator ends the search, so a point in a folder name is not taken for an extension.
        if (c == '\\' || c == ':' || c == '/')
            return;
        if (c == '.') {
            path.truncate(i);
            return;
        }
    }
}
