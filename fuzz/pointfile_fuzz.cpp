// The point-file reader on arbitrary file contents, under both comma rules,
// read whole and line by line, and the fits on the points it reads.

#include "core/geometry/fit.h"
#include "core/inspection/planepoints.h"
#include "core/record/letterword.h"
#include "core/record/pointfile.h"

#include "chunkeddevice.h"
#include "fuzzcheck.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// Compares plain ranges, so a byte above 0x7F, such as a Latin-1 umlaut, is no letter whether char
// is signed or not.
bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

PointFileReading readWhole(const QByteArray& bytes, CommaRule commas) {
    // QBuffer wants a non-const array that outlives it; opening it read-only leaves the shared
    // bytes unwritten.
    QByteArray content = bytes;
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    return readPointLines(buffer, commas);
}

// The lines handed over one by one, kept as the reader keeps them.
PointFileReading scanned(QIODevice& in, CommaRule commas) {
    PointList lines;
    PointFileReading reading =
        scanPointLines(in, commas, [&](QByteArrayView line) { lines.append(line); });
    // Lines handed over before a letter turned up are dropped here, so a refused reading has no
    // points, as with readWhole.
    if (reading.outcome == PointFileReading::Read)
        reading.points = std::move(lines);
    return reading;
}

// The refused line and word count as well: two ways of reading must stop at the same place, not
// merely both refuse.
bool sameReading(const PointFileReading& a, const PointFileReading& b) {
    return a.outcome == b.outcome && a.points == b.points && a.refusedLine == b.refusedLine &&
           a.refusedWord == b.refusedWord;
}

void checkReading(const PointFileReading& reading, QByteArrayView bytes) {
    // The expected outcome comes from the raw bytes alone, so one letter anywhere, even in the
    // last line, must refuse the whole file.
    const bool letter = std::any_of(bytes.begin(), bytes.end(), isAsciiLetter);
    check(reading.outcome == (letter ? PointFileReading::LetterFound : PointFileReading::Read),
          "a file is refused exactly when it holds an ASCII letter");
    if (letter) {
        check(reading.points.isEmpty(), "a refused file gives no points");
        const QByteArrayView word = reading.refusedWord;
        // Lines count from 1. With one line feed, as in "1\nA", the highest line that can be named
        // is 1 + 1 = 2.
        check(std::any_of(word.begin(), word.end(), isAsciiLetter) && reading.refusedLine >= 1 &&
                  reading.refusedLine <= bytes.count('\n') + 1,
              "a refused file names a line it has and a word with a letter");
        check(!letterWordReason(word, Language::German).isEmpty(), "the word has a reason");
        return;
    }

    // Every line feed ends a line, and a last line without one counts too.
    const qsizetype lineFeeds = bytes.count('\n');
    const bool openLast = !bytes.isEmpty() && !bytes.endsWith('\n');
    // An empty file gives 0 points, "1\n2\n" gives 2 + 0 and "1\n2" gives 1 + 1. Empty lines count
    // too: "\n\n" gives 2.
    check(reading.points.size() == lineFeeds + (openLast ? 1 : 0), "one point per line");
    // Only the line feeds and a carriage return in front of each go.
    qsizetype kept = 0;
    for (QByteArrayView line : reading.points) {
        check(std::none_of(line.begin(), line.end(), isAsciiLetter), "no letter in a point");
        check(!line.contains('\n'), "no line feed in a point");
        check(!line.contains('\t') && !line.contains(','), "tabs and commas are turned");
        kept += line.size();
    }
    // For "1,2\r\n3" the points keep 3 + 1 bytes; one line feed and one carriage return bring that
    // to the file's 6. A turned tab or comma is still one byte, and a carriage return elsewhere
    // stays in its point.
    check(kept + lineFeeds + bytes.count("\r\n") == bytes.size(), "every other byte is kept");
}

bool isFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Every fit gives a finite result or a refusal, never NaN or infinity.
void checkFits(const std::vector<Vec2>& points) {
    for (FitMethod method : {FitMethod::LeastSquares, FitMethod::MinimumZone}) {
        const Result<LineFit> line = fitLine(points, method);
        if (!line.ok())
            continue;
        const LineFit& fit = line.value();
        check(isFinite(fit.point) && isFinite(fit.direction) && std::isfinite(fit.form),
              "a fitted line is finite");
        check(std::abs(length(fit.direction) - 1.0) < 1e-9, "a line's direction has unit length");
        check(fit.form >= 0.0, "a line's form is not negative");
        // Opposite directions describe the same line, so 180 is excluded: it would repeat 0.
        const double angle = lineAngleDegrees(fit.direction);
        check(angle >= 0.0 && angle < 180.0, "a line's angle is 0 up to 180");
    }
    for (FitMethod method : {FitMethod::LeastSquares, FitMethod::MinimumZone,
                             FitMethod::MaximumInscribed, FitMethod::MinimumCircumscribed}) {
        const Result<CircleFit> circle = fitCircle(points, method);
        if (!circle.ok())
            continue;
        const CircleFit& fit = circle.value();
        check(isFinite(fit.center) && std::isfinite(fit.radius) && std::isfinite(fit.radiusOuter) &&
                  std::isfinite(fit.radiusInner) && std::isfinite(fit.form),
              "a fitted circle is finite");
        check(fit.form >= 0.0 && fit.radius >= 0.0, "a circle's radius and form are not negative");
    }
}

// Lines that give no point in this plane are skipped, so the fits may get fewer points than there
// are lines, or none.
void checkPlane(const PointList& list, AxisPlane plane) {
    std::vector<Vec2> points;
    for (QByteArrayView line : list)
        if (const std::optional<Vec2> point = planePoint(line, plane))
            points.push_back(*point);
    check(std::all_of(points.begin(), points.end(), isFinite), "the points read are finite");
    checkFits(points);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Wraps the fuzzer's buffer without copying it, so the array is valid only during this call
    // and its bytes must not be written.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const PointFileReading asText = readWhole(bytes, CommaRule::DecimalMark);
    const PointFileReading asCsv = readWhole(bytes, CommaRule::FieldSeparator);
    checkReading(asText, bytes);
    checkReading(asCsv, bytes);

    // A comma is a point or a blank; nothing else differs between the rules.
    check(asText.points.size() == asCsv.points.size(), "the same lines under both rules");
    // The equal counts just checked let one index serve both lists. For a refused file both are
    // empty and the loop does nothing.
    for (qsizetype i = 0; i < asText.points.size(); ++i) {
        const QByteArrayView text = asText.points.at(i);
        const QByteArrayView csv = asCsv.points.at(i);
        check(text.size() == csv.size(), "the same line lengths under both rules");
        // For "1,5" the lines are "1.5" and "1 5", differing only at index 1. A point already in
        // the file is the same in both.
        for (qsizetype k = 0; k < text.size(); ++k)
            if (csv[k] != text[k])
                check(text[k] == '.' && csv[k] == ' ', "a comma is a point or a blank");
    }

    // A file that arrives a byte at a time reads the same.
    ChunkedDevice bytewise(bytes, 1);
    const PointFileReading pieces = readPointLines(bytewise, CommaRule::DecimalMark);
    check(sameReading(pieces, asText), "the same points when read a byte at a time");

    // Line by line, whole or a byte at a time, as the reader reads it.
    QByteArray content = bytes;
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    // Each scan is held against the whole reading made under its own rule; against the other, a
    // comma in an accepted file would differ.
    check(sameReading(scanned(buffer, CommaRule::FieldSeparator), asCsv),
          "the same lines when handed over one by one");
    ChunkedDevice scannedBytewise(bytes, 1);
    check(sameReading(scanned(scannedBytewise, CommaRule::DecimalMark), asText),
          "the same lines when handed over one by one, read a byte at a time");

    // The second plane takes its axes in descending order. A refused file brings no points, so the
    // fits then meet an empty set.
    checkPlane(asText.points, {AxisX, AxisY});
    checkPlane(asCsv.points, {AxisZ, AxisX});
    return 0;
}
