#pragma once

#include <QByteArrayView>

#include <array>

// Where the numbered point rows go, in pixels of the list area.
struct PointListLayout {
    int left = 10;
    int top = 0;
    int right = 0;
    int rowHeight = 1;
    int numberWidth = 0; // the cell with "n: "
    int columnWidth = 0; // each axis cell
    int columns = 0;     // axes shown
    int pageSpan = 0;    // whole rows that fit, minus one
};

// The layout of a list area of the given size, for rows of the given height
// and a number cell of the given width.
PointListLayout layoutPointList(int areaWidth, int areaHeight, int rowHeight, int numberWidth,
                                int axisCount);

// The words of a point line that the list shows: at most four, split at white
// space. A word of 40 or more characters ends the split; it and every word
// after it count as missing. The views point into `line`.
struct PointWords {
    std::array<QByteArrayView, 4> words;
    int count = 0;
};
PointWords pointWords(QByteArrayView line);
