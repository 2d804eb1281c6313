#include "core/record/pointvalue.h"

#include "core/common/words.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

qsizetype skipDigits(QByteArrayView text, qsizetype pos) {
    while (pos < text.size() && isDigit(text[pos]))
        ++pos;
    return pos;
}

bool isSign(char c) {
    return c == '+' || c == '-';
}

// Where the decimal mark is, -1 for none; nothing when the text is not of the
// pattern. The check comes first because from_chars also takes inf, nan and
// other forms that are no measured value.
std::optional<qsizetype> decimalMarkOf(QByteArrayView text) {
    qsizetype pos = text.size() > 0 && isSign(text[0]) ? 1 : 0;
    const qsizetype intStart = pos;
    pos = skipDigits(text, pos);
    bool digits = pos > intStart;
    qsizetype mark = -1;
    if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
        mark = pos;
        const qsizetype fracStart = ++pos;
        pos = skipDigits(text, pos);
        digits = digits || pos > fracStart;
    }
    if (!digits)
        return std::nullopt;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && isSign(text[pos]))
            ++pos;
        const qsizetype expStart = pos;
        pos = skipDigits(text, pos);
        if (pos == expStart)
            return std::nullopt;
    }
    if (pos != text.size())
        return std::nullopt;
    return mark;
}

} // namespace

std::optional<double> pointFieldValue(QByteArrayView field) {
    const std::optional<qsizetype> mark = decimalMarkOf(field);
    if (!mark)
        return std::nullopt;
    // from_chars reads a decimal point only and no '+'.
    std::string text(field.data(), field.size());
    if (*mark >= 0)
        text[*mark] = '.';
    const std::size_t start = text[0] == '+' ? 1 : 0;
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> readoutValue(QByteArrayView readoutText) {
    qsizetype pos = std::min<qsizetype>(2, readoutText.size());
    while (pos < readoutText.size() && !isWhiteSpace(readoutText[pos]))
        ++pos;
    const Words words = splitWords(readoutText.sliced(pos), 1, readoutText.size());
    if (words.count == 0)
        return std::nullopt;
    return pointFieldValue(words.words[0]);
}
