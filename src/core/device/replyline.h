#pragma once

#include <QByteArray>

#include <optional>

// The controller's reply lines and the commands sent to it. Pure functions
// from bytes to values; the serial channel and the cycle build on them.

// A reply line holds at most one byte less than this, far more than any
// reply needs: a line that never ends is cut, and its rest is read as a
// line of its own.
constexpr int replyLineCapacity = 256;

// A word of a reply holds at most 63 bytes, far more than a position needs;
// a longer word ends the words taken from its line.
constexpr int replyWordMax = 63;

// The axis letter of a valid reply line ('W', 'X', 'Y' or 'Z'), or 0. A line
// is valid when its column 0 is not '?' and its column 1 is an axis letter.
char replyLineAxis(const QByteArray& line);

// The axis index of an axis letter, or -1.
int axisOfLetter(char letter);

// The first line of an exchange, or a further line of a save-key report.
enum class ReplyRole { FirstLine, ReportLine };

// What an accepted reply line gives its axis.
struct ReplyLine {
    int axis = 0;
    QByteArray valueText;   // word 2, byte for byte
    QByteArray readoutText; // the line with its marker and axis columns blanked
    bool opensReport = false;
};

// Judges and splits one line as read (it ends at its first NUL byte as a
// text). Nothing when the line is invalid or yields fewer than two words.
std::optional<ReplyLine> acceptReplyLine(const QByteArray& line, ReplyRole role);

// The position query of an axis: "X\r", "Y\r", "Z\r" or "W\r".
QByteArray queryCommand(int axis);

// The zero command for selector 0..3 (X, Y, Z, W) or 4 (all axes); empty for
// any other selector.
QByteArray zeroCommand(int selector);
