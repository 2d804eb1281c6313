/*
 * Walks JSON text once, character by character, without building values: it counts them and looks
 * for a key that an object holds twice. A stack of open containers tells a key from a text, since
 * both are strings: a string is a key just when the innermost container is an object that waits
 * for one. Keys are compared decoded. Input that is not JSON must neither stop the walk nor take
 * it past the end, so each helper keeps to its bounds.
 */
#include "core/inspection/jsonscan.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace {

bool isDelimiter(char c) {
    return c == ',' || c == ':' || c == '[' || c == ']' || c == '{' || c == '}' || c == '"' ||
           c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
        return (c | 0x20) - 'a' + 10;
    return -1;
}

// The position of the closing quote of the string whose opening quote is at `pos`.
qsizetype stringEnd(QByteArrayView json, qsizetype pos) {
    // The character after a backslash is skipped, so an escaped quote does not end the string.
    // Without a closing quote the result is the text's size, or one more after a final backslash.
    for (++pos; pos < json.size() && json[pos] != '"'; ++pos)
        if (json[pos] == '\\')
            ++pos;
    return pos;
}

QChar unescaped(char escaped) {
    switch (escaped) {
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    default:
        return QChar(escaped);
    }
}

// The text of the string whose quotes are at `open` and `close`, its escapes
// decoded, so that "n\u0061me" and "name" are the same key.
QString decodeString(QByteArrayView json, qsizetype open, qsizetype close) {
    QString text;
    qsizetype plain = open + 1;
    for (qsizetype pos = plain; pos < close; ++pos) {
        if (json[pos] != '\\')
            continue;
        text += QString::fromUtf8(json.sliced(plain, pos - plain));
        const char escaped = ++pos < close ? json[pos] : '\\';
        // The four digits must lie before the closing quote; otherwise the "u" is taken as a plain
        // letter. Each half of a surrogate pair is an escape of its own, and the two units
        // appended in turn make the character.
        if (escaped == 'u' && pos + 4 < close) {
            char16_t unit = 0;
            for (int i = 1; i <= 4; ++i)
                unit = char16_t(unit * 16 + std::max(0, hexDigit(json[pos + i])));
            text += QChar(unit);
            pos += 4;
        } else {
            text += unescaped(escaped);
        }
        plain = pos + 1;
    }
    // A backslash just before `close` leaves `plain` one beyond it.
    plain = std::min(plain, close);
    return text + QString::fromUtf8(json.sliced(plain, close - plain));
}

// An open object or list: an object's keys so far, and whether a key comes next.
struct Container {
    bool object = false;
    bool keyNext = false;
    QSet<QString> keys;
};

} // namespace

JsonScan scanJson(QByteArrayView json, qsizetype mostValues) {
    JsonScan scan;
    std::vector<Container> open;
    for (qsizetype pos = 0; pos < json.size() && scan.values <= mostValues; ++pos) {
        const char c = json[pos];
        switch (c) {
        case '{':
        case '[':
            ++scan.values;
            open.push_back({c == '{', c == '{', {}});
            break;
        case '}':
        case ']':
            if (!open.empty())
                open.pop_back();
            break;
        case ',':
            // In a list this stays false, so its strings count as values.
            if (!open.empty())
                open.back().keyNext = open.back().object;
            break;
        case '"': {
            const qsizetype close = stringEnd(json, pos);
            if (open.empty() || !open.back().keyNext) {
                ++scan.values;
                pos = close;
                break;
            }
            Container& object = open.back();
            object.keyNext = false;
            // An unclosed string ends beyond the text, hence the bound.
            const QString key = decodeString(json, pos, std::min(close, json.size()));
            pos = close;
            if (object.keys.contains(key) && !scan.repeatedKey)
                scan.repeatedKey = key;
            object.keys.insert(key);
            break;
        }
        case ':':
        case ' ':
        case '\t':
        case '\n':
        case '\r':
            break;
        default: // a number, true, false or null
            ++scan.values;
            // Stops on the token's last character; the loop's own step then reaches the delimiter,
            // which may close a container.
            while (pos + 1 < json.size() && !isDelimiter(json[pos + 1]))
                ++pos;
        }
    }
    return scan;
}
