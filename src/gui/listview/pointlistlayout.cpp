#include "gui/listview/pointlistlayout.h"

#include <algorithm>

PointListLayout layoutPointList(int areaWidth, int areaHeight, int rowHeight, int numberWidth,
                                int noteWidth, int axisCount) {
    PointListLayout l;
    l.rowHeight = rowHeight;
    l.top = rowHeight / 2;
    l.right = areaWidth - 10;
    l.numberWidth = numberWidth;
    l.noteWidth = noteWidth;
    // With one or two axes the columns keep the width of three.
    l.columnWidth = (l.right - l.noteWidth - (l.numberWidth + 10)) / std::max(axisCount, 3);
    l.columns = axisCount;
    // Notes take the columns fewer axes leave free.
    if (noteWidth > 0)
        l.noteWidth += (std::max(axisCount, 3) - axisCount) * l.columnWidth;
    l.pageSpan = (areaHeight - l.top) / rowHeight - 1;
    return l;
}
