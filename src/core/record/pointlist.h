#pragma once

#include "core/device/acquisitionstate.h"

#include <QByteArray>
#include <QList>

// The measured points, oldest first; one point line per point.
using PointList = QList<QByteArray>;

// The point line for the given value texts: `axisCount` fields joined by
// single blanks; a field is "0" for an empty text or one containing N, W or v.
QByteArray makePointLine(const AxisTexts& valueTexts, int axisCount);
