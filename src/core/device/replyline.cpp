/*
 * Judges reply lines and builds the commands, keeping no state between calls. A line must pass the
 * axis test before it is cut at its first NUL and split into words. One letter table, in axis
 * order, serves both the replies and the queries.
 */
#include "core/device/replyline.h"

#include "core/common/axes.h"
#include "core/common/words.h"

namespace {

constexpr char axisLetters[AxisCount] = {'X', 'Y', 'Z', 'W'};

} // namespace

char replyLineAxis(const QByteArray& line) {
    if (line.size() < 2 || line[0] == '?')
        return 0;
    return axisOfLetter(line[1]) >= 0 ? line[1] : 0;
}

int axisOfLetter(char letter) {
    for (int axis = AxisX; axis < AxisCount; ++axis)
        if (axisLetters[axis] == letter)
            return axis;
    return -1;
}

std::optional<ReplyLine> acceptReplyLine(const QByteArray& line, ReplyRole role) {
    const char letter = replyLineAxis(line);
    if (!letter)
        return std::nullopt;
    // The axis test looks at the whole line, so a NUL in column 0 gets this far; the word count
    // then rejects the empty text.
    const qsizetype nul = line.indexOf('\0');
    const QByteArray text = nul < 0 ? line : line.first(nul);
    const Words words = splitWords(text, role == ReplyRole::FirstLine ? 4 : 3, replyWordMax);
    if (words.count < 2)
        return std::nullopt;

    // Two words mean at least three bytes, so both columns exist.
    ReplyLine reply;
    reply.axis = axisOfLetter(letter);
    reply.valueText = words.words[1].toByteArray();
    reply.readoutText = text;
    reply.opensReport = role == ReplyRole::FirstLine && text[0] == '>';
    // A first line without '>' keeps its column 0 character in the readout.
    if (role == ReplyRole::ReportLine || reply.opensReport)
        reply.readoutText[0] = ' ';
    reply.readoutText[1] = ' ';
    return reply;
}

QByteArray queryCommand(int axis) {
    return QByteArray(1, axisLetters[axis]) + '\r';
}

QByteArray zeroCommand(int selector) {
    constexpr char selectors[] = {'X', 'Y', 'Z', 'W', '*'};
    if (selector < 0 || selector > 4)
        return {};
    // Selector 4 gives "M*0\r".
    QByteArray command = "MX0\r";
    command[1] = selectors[selector];
    return command;
}
