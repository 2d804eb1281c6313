#include "core/record/pointvalue.h"

#include "core/common/words.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <string_view>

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

// Where the word that goes on at `p` ends.
const char* wordEnd(const char* p, const char* end) {
    while (p != end && !isWhiteSpace(*p))
        ++p;
    return p;
}

// Where the digits from `p` on end, and their value in `digits` behind the
// digits before them; wraps past 19 digits in all, which are not taken.
const char* readDigits(const char* p, const char* end, quint64& digits) {
    for (unsigned digit; p != end && (digit = unsigned(uchar(*p)) - '0') < 10; ++p)
        digits = digits * 10 + digit;
    return p;
}

// A plain decimal of at most 15 digits (a sign, digits, one decimal mark)
// read from `p` on: where the reading stopped, and the value when it stopped
// at white space or at `end`. Such a decimal is a whole number below 2^53 over
// a power of ten up to 1e15, both exact doubles, so their quotient is the
// double nearest the decimal, as from_chars gives it.
struct PlainDecimal {
    const char* stop;
    std::optional<double> value;
};

// Inline, so that the compiler takes it into the loop over a line's words:
// a sixth fewer instructions reading a line.
inline PlainDecimal plainDecimal(const char* p, const char* const end) {
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = p != end && *p == '-';
    p += p != end && isSign(*p);
    quint64 digits = 0;
    const char* const first = p;
    p = readDigits(p, end, digits);
    qsizetype count = p - first;
    qsizetype decimals = 0;
    if (p != end && (*p == '.' || *p == ',')) {
        const char* const fraction = ++p;
        p = readDigits(p, end, digits);
        decimals = p - fraction;
        count += decimals;
    }
    if ((p != end && !isWhiteSpace(*p)) || count == 0 || count > 15)
        return {p, std::nullopt};
    const double value = double(digits) / powersOfTen[decimals];
    return {p, negative ? -value : value};
}

// Whether a number text that from_chars finds beyond the range of doubles
// lies below it, towards zero: the power of ten of its first significant
// digit is negative. `text` has a decimal point for its mark and no sign.
bool belowDoubles(std::string_view text) {
    const std::size_t e = std::min(text.find_first_of("eE"), text.size());
    long exponent = 0;
    if (e < text.size()) {
        std::string_view digits = text.substr(e + 1);
        const bool negative = !digits.empty() && digits[0] == '-';
        if (!digits.empty() && isSign(digits[0]))
            digits.remove_prefix(1);
        // An exponent beyond a long only decides the direction.
        constexpr long far = std::numeric_limits<long>::max() / 2;
        if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec !=
            std::errc())
            exponent = far;
        exponent = std::min(exponent, far);
        if (negative)
            exponent = -exponent;
    }
    const std::string_view mantissa = text.substr(0, e);
    const std::size_t mark = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t lead = std::min(mantissa.find_first_of("123456789"), mantissa.size());
    const long power = lead < mark ? long(mark - lead) - 1 : -long(lead - mark);
    return power + exponent < 0;
}

// A number's value, or that it lies beyond the range of doubles.
enum class Range { Within, Beyond };
struct Parsed {
    double value = 0;
    Range range = Range::Within;
};

// A text of the pattern as from_chars reads it, to the nearest double;
// nothing for any other text. A number below the range of doubles is zero,
// the nearest double, where from_chars gives up on it.
std::optional<Parsed> parsed(QByteArrayView field) {
    const std::optional<qsizetype> mark = decimalMarkOf(field);
    if (!mark)
        return std::nullopt;
    // from_chars reads a decimal point only and no sign but '-'.
    std::string text(field.data(), std::size_t(field.size()));
    if (*mark >= 0)
        text[std::size_t(*mark)] = '.';
    const bool negative = text[0] == '-';
    const std::string_view digits = std::string_view(text).substr(isSign(text[0]) ? 1 : 0);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (end != digits.data() + digits.size())
        return std::nullopt;
    if (error == std::errc::result_out_of_range)
        return belowDoubles(digits) ? Parsed{negative ? -0.0 : 0.0} : Parsed{0, Range::Beyond};
    if (error != std::errc())
        return std::nullopt;
    return Parsed{negative ? -value : value};
}

} // namespace

std::optional<double> pointFieldValue(QByteArrayView field) {
    // Most fields are plain decimals; from_chars reads the rest.
    const char* const end = field.data() + field.size();
    const PlainDecimal plain = plainDecimal(field.data(), end);
    if (plain.value && plain.stop == end)
        return plain.value;
    const std::optional<Parsed> number = parsed(field);
    if (!number || number->range == Range::Beyond)
        return std::nullopt;
    return number->value;
}

bool isBeyondDoubles(QByteArrayView field) {
    const std::optional<Parsed> number = parsed(field);
    return number && number->range == Range::Beyond;
}

PointLineValues pointLineValues(QByteArrayView pointLine, unsigned axes) {
    PointLineValues values;
    const char* p = pointLine.data();
    const char* const end = p + pointLine.size();
    for (int axis = 0; axis < AxisCount && axes >> axis != 0; ++axis) {
        while (p != end && isWhiteSpace(*p))
            ++p;
        if (p == end)
            break;
        const char* const word = p;
        if (!(axes >> axis & 1)) {
            p = wordEnd(word, end);
            continue;
        }
        // One pass over a plain decimal; any other word is read again.
        const PlainDecimal plain = plainDecimal(word, end);
        p = wordEnd(plain.stop, end);
        values[std::size_t(axis)] =
            plain.value ? plain.value : pointFieldValue(QByteArrayView(word, p - word));
    }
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
