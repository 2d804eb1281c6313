#include "gui/listview/pointlistlayout.h"

namespace {

constexpr qsizetype longWord = 40;

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

PointListLayout layoutPointList(int areaWidth, int areaHeight, int rowHeight, int numberWidth,
                                int axisCount) {
    PointListLayout l;
    l.rowHeight = rowHeight;
    l.top = rowHeight / 2;
    l.right = areaWidth - 10;
    l.numberWidth = numberWidth;
    // With one or two axes the columns keep the width of three.
    l.columnWidth = (l.right - (l.numberWidth + 10)) / (axisCount == 4 ? 4 : 3);
    l.columns = axisCount;
    l.pageSpan = (areaHeight - l.top) / rowHeight - 1;
    return l;
}

PointWords pointWords(QByteArrayView line) {
    PointWords result;
    qsizetype pos = 0;
    const qsizetype size = line.size();
    while (result.count < int(result.words.size())) {
        while (pos < size && isWhiteSpace(line[pos]))
            ++pos;
        if (pos == size)
            break;
        const qsizetype start = pos;
        // A long word is known after 40 characters; the rest need not be read.
        while (pos < size && pos - start < longWord && !isWhiteSpace(line[pos]))
            ++pos;
        if (pos - start >= longWord)
            break;
        result.words[result.count++] = line.sliced(start, pos - start);
    }
    return result;
}
