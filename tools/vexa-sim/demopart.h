#pragma once

#include <QtGlobal>

#include <array>
#include <vector>

// The probe points of a small demonstration part, in thousandths of a
// millimetre for X and Y, in the order an inspector would take them: eight
// points round a hole of 10 mm at (20, 15), eight round a hole of 6 mm at
// (60, 15), then five along the lower edge, which runs a quarter of a degree
// off the X axis. Each point sits a few micrometres off the ideal form, as
// a real part's would.
std::vector<std::array<qint64, 2>> demoPartProbePoints();
