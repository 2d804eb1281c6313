#include "core/record/pointfile.h"

#include "core/common/words.h"
#include "core/settings/settings.h"

#include <QByteArrayView>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <span>
#include <utility>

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

    explicit MarkTable(OutputFormat outputFormat) {
        for (int c = 0; c < 256; ++c)
            to[c] = char(c);
        to[','] = '.';
        if (outputFormat == OutputFormat::TextDecimalComma)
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

// An ASCII letter, A to Z or a to z.
bool isLetter(char c) {
    return uchar((uchar(c) | 0x20) - 'a') < 26;
}

// The most bytes of a refused word taken behind its letter, read on past the
// piece where it ends inside the word: enough to tell what is wrong with it.
constexpr qsizetype wordReadOn = 64;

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
        return isLetter(char(b));
    }

    char m_comma;
};

// The first letter in a piece read and converted, where the unfinished line
// from the pieces before lies right in front of it, `linesBefore` lines
// having ended before that: the letter's line, counted from one, and its word
// up to `wordReadOn` bytes behind the letter, as far as the piece holds it.
struct Letter {
    qsizetype line = 0;
    QByteArray word;
    qsizetype readOn = 0; // the bytes of the word still to read when the piece cut it
};

Letter firstLetterOf(const char* unfinished, std::span<const char> piece, qsizetype linesBefore) {
    const char* const end = piece.data() + piece.size();
    const char* const letter = std::find_if(piece.data(), end, isLetter);
    const char* first = letter;
    while (first != unfinished && !isWhiteSpace(first[-1]))
        --first;
    const qsizetype behind = std::min<qsizetype>(end - letter, 1 + wordReadOn);
    const char* const last = std::find_if(letter, letter + behind, isWhiteSpace);
    const qsizetype readOn = last == end ? 1 + wordReadOn - behind : 0;
    return {linesBefore + std::count(unfinished, letter, '\n') + 1, QByteArray(first, last - first),
            readOn};
}

// Hands each line that ends in [from, end) to `take`, the first of them
// starting at `start`: up to its line feed, without the carriage return in
// front of it. Returns where the unfinished line after them starts.
template <typename Take>
const char* takeLines(const char* start, const char* from, const char* end, Take&& take) {
    while (const void* found = std::memchr(from, '\n', size_t(end - from))) {
        const char* const lf = static_cast<const char*>(found);
        const bool cr = lf > start && lf[-1] == '\r';
        take(start, lf - start - (cr ? 1 : 0));
        start = from = lf + 1;
    }
    return start;
}

// The refused file's letter, and its word read on to its end, converted as
// the reader converts, when the piece ended inside it.
PointFileReading letterFound(QIODevice& in, const ReadConversion& conversion, Letter letter) {
    char c;
    for (qsizetype n = 0; n < letter.readOn && in.getChar(&c); ++n) {
        conversion.convert(&c, 1);
        if (isWhiteSpace(c))
            break;
        letter.word += c;
    }
    return {PointFileReading::LetterFound, {}, letter.line, std::move(letter.word)};
}

// How many lines a file of `size` bytes holds when its lines are as long as
// those of its first piece, with a little to spare.
qsizetype expectedLines(qsizetype size, qsizetype firstPiece, qsizetype linesInPiece) {
    if (firstPiece == 0 || linesInPiece == 0)
        return 0;
    return qsizetype(double(size) / double(firstPiece) * double(linesInPiece) * 1.05) + 16;
}

// The point lines as they are read, built in the memory the list keeps: each
// piece is read straight into the free room behind the lines so far and
// converted there, and its lines are moved down over the line ends before
// them. No byte is copied twice, and a file of known size takes one block
// once its first piece is read.
class LineBuilder {
  public:
    explicit LineBuilder(qsizetype expected)
        : m_expected(expected),
          m_text(expected > 0 ? std::min(expected + 1, chunkSize) : chunkSize, Qt::Uninitialized) {}

    // Room for the next piece, at the end of the unfinished line.
    std::span<char> room() {
        const qsizetype used = m_kept + m_held;
        if (used == m_text.size())
            growText(qsizetype(size_t(used) + size_t(used) / 8 + size_t(chunkSize)));
        return {m_text.data() + used, size_t(std::min(m_text.size() - used, chunkSize))};
    }

    // Takes the `size` bytes read into the room: each line that ends in them
    // up to its line feed, without the carriage return in front of it.
    void add(qsizetype size) {
        char* const data = m_text.data();
        const qsizetype from = m_kept + m_held;
        const qsizetype end = from + size;
        const qsizetype start =
            takeLines(data + m_kept, data + from, data + end,
                      [&](const char* line, qsizetype length) { keep(line - data, length); }) -
            data;
        m_held = end - start;
        if (m_kept != start)
            std::memmove(data + m_kept, data + start, size_t(m_held));
        // Room for the whole file once its first piece is known to be point lines.
        if (!std::exchange(m_estimated, true)) {
            m_ends.reserve(size_t(expectedLines(m_expected, size, qsizetype(m_ends.size()))));
            if (m_expected + 1 > m_text.size())
                growText(m_expected + 1);
        }
    }

    // The first letter of the piece just read into `room`.
    Letter firstLetter(std::span<const char> room) const {
        return firstLetterOf(m_text.constData() + m_kept, room, qsizetype(m_ends.size()));
    }

    // The lines read, the unfinished one last.
    PointList finish() {
        if (m_held > 0)
            keep(m_kept, m_held);
        m_text.truncate(m_kept);
        PointList points(std::move(m_text), std::move(m_ends));
        points.squeeze();
        return points;
    }

  private:
    // Grows in place where it can: memory of this size moves by its pages.
    void growText(qsizetype size) {
        m_text.resize(size);
        adviseLargePages(m_text.data(), size_t(m_text.capacity()));
    }

    void keep(qsizetype start, qsizetype length) {
        if (m_kept != start)
            std::memmove(m_text.data() + m_kept, m_text.constData() + start, size_t(length));
        m_kept += length;
        // An eighth more when the first piece promised too few lines, as the list grows.
        if (m_ends.size() == m_ends.capacity())
            m_ends.reserve(m_ends.size() + m_ends.size() / 8 + 64);
        m_ends.push_back(m_kept);
    }

    qsizetype m_expected;
    QByteArray m_text;
    PointList::Ends m_ends;
    qsizetype m_kept = 0;     // the bytes of the lines so far, end to end
    qsizetype m_held = 0;     // the unfinished line's bytes, behind them
    bool m_estimated = false; // room for the whole file taken after the first piece
};

} // namespace

QString pointFileExtension(OutputFormat outputFormat) {
    return outputFormat == OutputFormat::ExcelCsv ? QStringLiteral(".csv") : QStringLiteral(".txt");
}

bool writePointLines(QIODevice& out, const PointList& points, OutputFormat outputFormat,
                     int axisCount) {
    const MarkTable marks(outputFormat);
    // The tab of the separator becomes a comma in CSV files.
    const char* separator = outputFormat == OutputFormat::ExcelCsv ? " ," : " \t";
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
    LineBuilder lines(in.isSequential() ? 0 : qsizetype(in.size() - in.pos()));
    qint64 n;
    for (;;) {
        const std::span<char> room = lines.room();
        n = in.read(room.data(), qint64(room.size()));
        if (n <= 0)
            break;
        if (!conversion.convert(room.data(), n))
            return letterFound(in, conversion, lines.firstLetter(room.first(size_t(n))));
        lines.add(n);
    }
    if (n < 0)
        return {PointFileReading::ReadFailed, {}};
    return {PointFileReading::Read, lines.finish()};
}

PointFileReading scanPointLines(QIODevice& in, CommaRule commas,
                                const std::function<void(QByteArrayView)>& take) {
    const ReadConversion conversion(commas);
    // One piece after another into the same memory, behind the unfinished
    // line, which is moved to the front: a line longer than a piece grows it.
    QByteArray buffer(2 * chunkSize, Qt::Uninitialized);
    qsizetype held = 0;
    qsizetype lines = 0;
    qint64 n;
    for (;;) {
        if (buffer.size() - held < chunkSize)
            buffer.resize(held + chunkSize);
        char* const room = buffer.data() + held;
        n = in.read(room, chunkSize);
        if (n <= 0)
            break;
        if (!conversion.convert(room, n))
            return letterFound(in, conversion,
                               firstLetterOf(buffer.constData(), {room, size_t(n)}, lines));
        const char* const start =
            takeLines(buffer.constData(), room, room + n, [&](const char* line, qsizetype length) {
                take(QByteArrayView(line, length));
                ++lines;
            });
        held = room + n - start;
        std::memmove(buffer.data(), start, size_t(held));
    }
    if (n < 0)
        return {PointFileReading::ReadFailed, {}};
    if (held > 0)
        take(QByteArrayView(buffer.constData(), held));
    return {PointFileReading::Read, {}};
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
