// The settings loader on arbitrary file contents.

#include "core/settings/settingsfile.h"

#include "chunkeddevice.h"
#include "fuzzcheck.h"

#include <QBuffer>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

// The longest last file that still fits the loader's line of 511 bytes when
// written behind its key field, a blank and the line feed.
constexpr qsizetype lastFileRoundTripMax = 511 - 14;

bool isWhiteSpaceOrBreak(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void checkInRange(const SettingsValues& v) {
    check(v.axisCount >= 1 && v.axisCount <= 4, "axes 1 to 4");
    check(v.baudRate >= 1200 && v.baudRate <= 115200, "baud 1200 to 115200");
    check(int(v.outputFormat) >= 0 && int(v.outputFormat) <= 2, "format 0 to 2");
    check(v.language == Language::German || v.language == Language::English, "language D or E");
    check(!v.portName.isEmpty() && v.portName.size() <= 79, "port of 1 to 79 bytes");
    check(v.portName.contains("COM"), "port contains COM");
    check(std::none_of(v.portName.begin(), v.portName.end(),
                       [](char c) { return c == '\0' || isWhiteSpaceOrBreak(c); }),
          "port is one word");
    check(!v.lastFile.contains('\n') && !v.lastFile.contains('\r') && !v.lastFile.contains('\0'),
          "last file holds no line break and no NUL");
    check(v.lastFile.isEmpty() || (v.lastFile.size() >= 2 && !isWhiteSpaceOrBreak(v.lastFile[0])),
          "last file empty or a path of at least 2 bytes");
}

std::optional<SettingsValues> parse(QIODevice& in, Language language) {
    return parseSettingsFile(
        in, SettingsValues{0, 0, {}, OutputFormat::TextDecimalPoint, language, {}});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input stays in libFuzzer's exactly sized buffer: a read past it is caught.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray content = bytes;
    QBuffer whole(&content);
    whole.open(QIODevice::ReadOnly);
    const std::optional<SettingsValues> read = parse(whole, Language::German);

    // The file read a byte at a time gives the same result.
    ChunkedDevice bytewise(bytes, 1);
    check(parse(bytewise, Language::German) == read, "same result when read a byte at a time");
    if (!read)
        return 0;
    checkInRange(*read);

    // What the writer makes of them reads back the same.
    if (read->lastFile.size() <= lastFileRoundTripMax) {
        QByteArray written = formatSettingsFile(*read);
        QBuffer again(&written);
        again.open(QIODevice::ReadOnly);
        check(parse(again, Language::English) == read, "written settings read back the same");
    }
    return 0;
}
