#pragma once

// Where the numbered point rows go, in pixels of the list area.
struct PointListLayout {
    int left = 10;
    int top = 0;
    int right = 0;
    int rowHeight = 1;
    int numberWidth = 0; // the cell with "n: "
    int columnWidth = 0; // each axis cell
    int columns = 0;     // axes shown
    int noteWidth = 0;   // the notes at the right end; 0 without notes
    int pageSpan = 0;    // whole rows that fit, minus one
};

// The layout of a list area of the given size, for rows of the given height,
// a number cell of the given width and a note cell at least as wide as given.
PointListLayout layoutPointList(int areaWidth, int areaHeight, int rowHeight, int numberWidth,
                                int noteWidth, int axisCount);
