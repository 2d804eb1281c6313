#include "core/record/pointfile.h"

#include "core/common/words.h"
#include "core/settings/settings.h"

#include <QByteArrayView>

#include <array>
#include <cstring>
#include <utility>

namespace {

// A word written to a point file holds at most 31 characters.
constexpr qsizetype fileWordMax = 31;
constexpr qsizetype chunkSize = 1 << 16;

// Appends a field with its decimal marks turned: each byte is judged by its
// value before the change, so a swapped mark is never swapped back.
void appendField(QByteArray& out, QByteArrayView word, int outputFormat) {
    for (char c : word) {
        if (c == ',')
            c = '.';
        else if (c == '.' && outputFormat == TextDecimalComma)
            c = ',';
        out += c;
    }
}

// One point line as written: exactly `axisCount` fields and CR LF.
void appendPointLine(QByteArray& out, QByteArrayView line, int outputFormat, int axisCount) {
    // The tab of the separator becomes a comma in CSV files.
    const char* separator = outputFormat == ExcelCsv ? " ," : " \t";
    const Words words = splitWords(line, axisCount, fileWordMax);
    for (int k = 0; k < axisCount; ++k) {
        if (k > 0)
            out += separator;
        if (k < words.count)
            appendField(out, words.words[k], outputFormat);
        else
            out += '0';
    }
    out += "\r\n";
}

// What the reader makes of each byte value; 0 marks a letter, which refuses
// the file (a NUL byte itself maps to 0 as well, and is kept).
struct ReadTable {
    std::array<char, 256> to{};

    explicit ReadTable(CommaRule commas) {
        for (int c = 0; c < 256; ++c)
            to[c] = char(c);
        for (int c = 'A'; c <= 'Z'; ++c)
            to[c] = to[c + 'a' - 'A'] = 0;
        to[','] = commas == CommaRule::FieldSeparator ? ' ' : '.';
        to['\t'] = ' ';
    }
};

// Adds a finished line without the CR in front of its LF.
void appendReadLine(PointList& points, QByteArray line) {
    if (line.endsWith('\r'))
        line.chop(1);
    points.append(std::move(line));
}

} // namespace

QString pointFileExtension(int outputFormat) {
    return outputFormat == ExcelCsv ? QStringLiteral(".csv") : QStringLiteral(".txt");
}

bool writePointLines(QIODevice& out, const PointList& points, int outputFormat, int axisCount) {
    QByteArray chunk;
    chunk.reserve(chunkSize + 256);
    for (const QByteArray& line : points) {
        appendPointLine(chunk, line, outputFormat, axisCount);
        if (chunk.size() >= chunkSize) {
            if (out.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    return chunk.isEmpty() || out.write(chunk) == chunk.size();
}

CommaRule commaRuleFor(const QString& path) {
    return path.contains(QLatin1String(".csv")) ? CommaRule::FieldSeparator
                                                : CommaRule::DecimalMark;
}

PointFileReading readPointLines(QIODevice& in, CommaRule commas) {
    const ReadTable table(commas);
    PointFileReading reading;
    QByteArray buffer(chunkSize, Qt::Uninitialized);
    QByteArray carried; // the start of a line that goes on in the next read
    qint64 n;
    while ((n = in.read(buffer.data(), buffer.size())) > 0) {
        char* const data = buffer.data();
        for (qint64 i = 0; i < n; ++i) {
            const char c = data[i];
            data[i] = table.to[uchar(c)];
            if (data[i] == 0 && c != 0)
                return {PointFileReading::LetterFound, {}};
        }
        qint64 start = 0;
        while (const void* lf = std::memchr(data + start, '\n', size_t(n - start))) {
            const qint64 end = static_cast<const char*>(lf) - data;
            if (carried.isEmpty()) {
                appendReadLine(reading.points, QByteArray(data + start, end - start));
            } else {
                carried.append(data + start, end - start);
                appendReadLine(reading.points, std::exchange(carried, {}));
            }
            start = end + 1;
        }
        carried.append(data + start, n - start);
    }
    if (n < 0)
        return {PointFileReading::ReadFailed, {}};
    if (!carried.isEmpty())
        reading.points.append(carried);
    return reading;
}

void StripExtension(QString& path) {
    const qsizetype size = path.size();
    const qsizetype lowest = size == 1 ? 0 : std::max<qsizetype>(1, size - 6);
    for (qsizetype i = size - 1; i >= lowest; --i) {
        const QChar c = path[i];
        if (c == '\\' || c == ':' || c == '/')
            return;
        if (c == '.') {
            path.truncate(i);
            return;
        }
    }
}
