#pragma once

#include <QByteArrayView>

#include <array>

// The words of a text: runs of bytes between white space (blank, tab, line
// feed, vertical tab, form feed, carriage return; bytes of 0x80 and above
// are never white space). At most `maxWords` (up to four) are taken. A word
// longer than `maxLength` bytes ends the split: neither it nor any word after
// it is taken, and the split reads no further than that word's first
// `maxLength` + 1 bytes. The views point into the text.
//
// The limits differ by where a text comes from: a reply word holds at most
// 63 bytes, a word written to a point file 31, a word the list shows 39.
struct Words {
    std::array<QByteArrayView, 4> words;
    int count = 0;
};

Words splitWords(QByteArrayView text, int maxWords, qsizetype maxLength);

// A word the list and the plot show holds at most 39 characters.
constexpr int shownWordMax = 39;

inline bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
