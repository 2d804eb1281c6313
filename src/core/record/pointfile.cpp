#include "core/record/pointfile.h"

#include "core/common/words.h"
#include "core/settings/settings.h"

#include <QByteArrayView>

#include <array>
#include <cstring>

namespace {

// A word written to a point file holds at most 31 characters.
constexpr qsizetype fileWordMax = 31;
// The longest line written: four words, three separators and CR LF.
constexpr qsizetype lineMax = 4 * fileWordMax + 3 * 2 + 2;
// Files are read and written in pieces of this size.
constexpr qsizetype chunkSize = 1 << 18;

// What each byte of a field becomes in a file: a comma a point, and in the
// decimal-comma format a point a comma. Each byte is judged by its value
// before the change, so a swapped mark is never swapped back.
struct MarkTable {
    std::array<char, 256> to{};

    explicit MarkTable(int outputFormat) {
        for (int c = 0; c < 256; ++c)
            to[c] = char(c);
        to[','] = '.';
        if (outputFormat == TextDecimalComma)
            to['.'] = ',';
    }
};

// Puts one point line as written at `out`: exactly `axisCount` fields and
// CR LF; returns the end. `out` has room for `lineMax` bytes.
char* putPointLine(char* out, QByteArrayView line, const MarkTable& marks, const char* separator,
                   int axisCount) {
    const Words words = splitWords(line, axisCount, fileWordMax);
    for (int k = 0; k < axisCount; ++k) {
        if (k > 0) {
            *out++ = separator[0];
            *out++ = separator[1];
        }
        if (k < words.count) {
            for (char c : words.words[k])
                *out++ = marks.to[uchar(c)];
        } else {
            *out++ = '0';
        }
    }
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

// What the reader makes of the bytes: a comma becomes a blank or a point by
// the comma rule, a tab a blank; a letter refuses the whole file.
class ReadConversion {
  public:
    explicit ReadConversion(CommaRule commas)
        : m_comma(commas == CommaRule::FieldSeparator ? ' ' : '.') {}

    // Converts the bytes in place; false when one of them is a letter.
    bool convert(char* data, qsizetype size) const {
        uchar letters = 0;
        qsizetype i = 0;
        // In blocks of a fixed length, which the compiler turns into vector code.
        for (; i + 64 <= size; i += 64)
            for (int k = 0; k < 64; ++k)
                letters |= convertByte(data[i + k]);
        for (; i < size; ++i)
            letters |= convertByte(data[i]);
        return !letters;
    }

  private:
    // 1 for a letter.
    uchar convertByte(char& c) const {
        const uchar b = uchar(c);
        c = b == ',' ? m_comma : b == '\t' ? ' ' : c;
        return uchar((b | 0x20) - 'a') < 26;
    }

    char m_comma;
};

// Appends the lines that end in data[from, size) to `points`: each up to its
// line feed, without the carriage return in front of it. A line's start may
// lie before `from`. Returns where the unfinished line begins.
qsizetype appendLines(PointList& points, const char* data, qsizetype from, qsizetype size) {
    qsizetype start = 0;
    while (const void* lf = std::memchr(data + from, '\n', size_t(size - from))) {
        const qsizetype end = static_cast<const char*>(lf) - data;
        const bool cr = end > start && data[end - 1] == '\r';
        points.append(QByteArrayView(data + start, end - start - (cr ? 1 : 0)));
        start = from = end + 1;
    }
    return start;
}

// How many lines a file of `size` bytes holds when its lines are as long as
// those of its first piece, with a little to spare.
qsizetype expectedLines(qsizetype size, qsizetype firstPiece, qsizetype linesInPiece) {
    if (firstPiece == 0 || linesInPiece == 0)
        return 0;
    return qsizetype(double(size) / double(firstPiece) * double(linesInPiece) * 1.05) + 16;
}

} // namespace

QString pointFileExtension(int outputFormat) {
    return outputFormat == ExcelCsv ? QStringLiteral(".csv") : QStringLiteral(".txt");
}

bool writePointLines(QIODevice& out, const PointList& points, int outputFormat, int axisCount) {
    const MarkTable marks(outputFormat);
    // The tab of the separator becomes a comma in CSV files.
    const char* separator = outputFormat == ExcelCsv ? " ," : " \t";
    QByteArray chunk(chunkSize + lineMax, Qt::Uninitialized);
    char* const begin = chunk.data();
    char* end = begin;
    for (QByteArrayView line : points) {
        end = putPointLine(end, line, marks, separator, axisCount);
        if (end - begin >= chunkSize) {
            if (out.write(begin, end - begin) != end - begin)
                return false;
            end = begin;
        }
    }
    return end == begin || out.write(begin, end - begin) == end - begin;
}

CommaRule commaRuleFor(const QString& path) {
    return path.contains(QLatin1String(".csv")) ? CommaRule::FieldSeparator
                                                : CommaRule::DecimalMark;
}

PointFileReading readPointLines(QIODevice& in, CommaRule commas) {
    const ReadConversion conversion(commas);
    PointFileReading reading;
    PointList& points = reading.points;
    const qsizetype expected = in.isSequential() ? 0 : qsizetype(in.size() - in.pos());
    QByteArray buffer(chunkSize, Qt::Uninitialized);
    qsizetype held = 0; // the start of a line that goes on in the next piece
    qint64 n;
    for (bool first = true;; first = false) {
        if (held == buffer.size()) // a line longer than the buffer
            buffer.resize(2 * buffer.size());
        char* const data = buffer.data();
        n = in.read(data + held, buffer.size() - held);
        if (n <= 0)
            break;
        if (!conversion.convert(data + held, n))
            return {PointFileReading::LetterFound, {}};
        const qsizetype size = held + n;
        const qsizetype start = appendLines(points, data, held, size);
        if (first)
            points.reserve(expectedLines(expected, size, points.size()), expected);
        held = size - start;
        std::memmove(data, data + start, size_t(held));
    }
    if (n < 0)
        return {PointFileReading::ReadFailed, {}};
    if (held > 0)
        points.append(QByteArrayView(buffer.constData(), held));
    points.squeeze();
    return reading;
}

void stripExtension(QString& path) {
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
