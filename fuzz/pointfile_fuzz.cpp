// The point-file reader on arbitrary file contents, under both comma rules.

#include "core/record/pointfile.h"

#include "chunkeddevice.h"
#include "fuzzcheck.h"

#include <QBuffer>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

PointFileReading readWhole(const QByteArray& bytes, CommaRule commas) {
    QByteArray content = bytes;
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    return readPointLines(buffer, commas);
}

void checkReading(const PointFileReading& reading, QByteArrayView bytes) {
    const bool letter = std::any_of(bytes.begin(), bytes.end(), isAsciiLetter);
    check(reading.outcome == (letter ? PointFileReading::LetterFound : PointFileReading::Read),
          "a file is refused exactly when it holds an ASCII letter");
    if (letter) {
        check(reading.points.isEmpty(), "a refused file gives no points");
        return;
    }

    // Every line feed ends a line, and a last line without one counts too.
    const qsizetype lineFeeds = bytes.count('\n');
    const bool openLast = !bytes.isEmpty() && !bytes.endsWith('\n');
    check(reading.points.size() == lineFeeds + (openLast ? 1 : 0), "one point per line");
    // Only the line feeds and a carriage return in front of each go.
    qsizetype kept = 0;
    for (QByteArrayView line : reading.points) {
        check(std::none_of(line.begin(), line.end(), isAsciiLetter), "no letter in a point");
        check(!line.contains('\n'), "no line feed in a point");
        check(!line.contains('\t') && !line.contains(','), "tabs and commas are turned");
        kept += line.size();
    }
    check(kept + lineFeeds + bytes.count("\r\n") == bytes.size(), "every other byte is kept");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const PointFileReading asText = readWhole(bytes, CommaRule::DecimalMark);
    const PointFileReading asCsv = readWhole(bytes, CommaRule::FieldSeparator);
    checkReading(asText, bytes);
    checkReading(asCsv, bytes);

    // A comma is a point or a blank; nothing else differs between the rules.
    check(asText.points.size() == asCsv.points.size(), "the same lines under both rules");
    for (qsizetype i = 0; i < asText.points.size(); ++i) {
        const QByteArrayView text = asText.points.at(i);
        const QByteArrayView csv = asCsv.points.at(i);
        check(text.size() == csv.size(), "the same line lengths under both rules");
        for (qsizetype k = 0; k < text.size(); ++k)
            if (csv[k] != text[k])
                check(text[k] == '.' && csv[k] == ' ', "a comma is a point or a blank");
    }

    // A file that arrives a byte at a time reads the same.
    ChunkedDevice bytewise(bytes, 1);
    const PointFileReading pieces = readPointLines(bytewise, CommaRule::DecimalMark);
    check(pieces.outcome == asText.outcome && pieces.points == asText.points,
          "the same points when read a byte at a time");
    return 0;
}
