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

// The value of a plain decimal of at most 15 digits (a sign, digits, one
// decimal mark), nothing for any other text. Such a decimal is a whole number
// below 2^53 over a power of ten up to 1e15, both exact doubles, so their
// quotient is the double nearest the decimal, as from_chars gives it.
std::optional<double> plainDecimal(QByteArrayView text) {
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = text.size() > 0 && text[0] == '-';
    qsizetype pos = text.size() > 0 && isSign(text[0]) ? 1 : 0;
    quint64 digits = 0;
    int count = 0;
    int decimals = -1; // no mark yet
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (isDigit(c) && count < 15) {
            digits = digits * 10 + quint64(c - '0');
            ++count;
            decimals += decimals >= 0;
        } else if ((c == '.' || c == ',') && decimals < 0) {
            decimals = 0;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0)
        return std::nullopt;
    const double value = double(digits) / powersOfTen[std::max(decimals, 0)];
    return negative ? -value : value;
}

} // namespace

std::optional<double> pointFieldValue(QByteArrayView field) {
    // Most fields are plain decimals; from_chars reads the rest.
    if (const std::optional<double> plain = plainDecimal(field))
        return plain;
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

PointLineValues pointLineValues(QByteArrayView pointLine) {
    const Words words = splitWords(pointLine, AxisCount, shownWordMax);
    PointLineValues values;
    for (int axis = 0; axis < AxisCount; ++axis)
        values[axis] = axis < words.count ? pointFieldValue(words.words[axis]) : 0.0;
    return values;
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
