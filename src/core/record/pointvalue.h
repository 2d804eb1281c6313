#pragma once

#include "core/common/axes.h"

#include <QByteArrayView>

#include <array>
#include <optional>

// Numbers read from the program's texts, for drawing and measuring: the texts
// themselves stay as they are.

// The number a point field holds: an optional sign, digits with at most one
// decimal point or decimal comma, and an optional exponent ("e" or "E", an
// optional sign, digits), read as the nearest double however many digits it
// has; a value too small for a double is 0, as the nearest double. Anything
// else is no number: an empty field, a word such as N, W or ERR, inf or nan, a
// second decimal mark, trailing letters, any byte outside that pattern, and a
// value beyond the range of a double.
std::optional<double> pointFieldValue(QByteArrayView field);

// Whether a field is a number of that pattern that lies beyond the range of a
// double, such as a whole number of 310 digits.
bool isBeyondDoubles(QByteArrayView field);

// The axis values of a point line for measuring and drawing, read from its
// words (runs of non-white-space of any length) for the axes in `axes`, a bit
// for each, X the lowest: nothing for a field the line lacks, for a word that
// is no number, and for an axis not asked for. The list shows the same words,
// but within its own limits.
using PointLineValues = std::array<std::optional<double>, AxisCount>;
inline constexpr unsigned allAxes = (1u << AxisCount) - 1;
PointLineValues pointLineValues(QByteArrayView pointLine, unsigned axes = allAxes);

// The number of a readout text as the readout bar shows it: the reply line
// with its marker and axis columns blanked (a '+' marker stays) and two
// blanks after it. The value word follows the rest of the reply's first
// word, so columns 0 and 1 and any bytes joined to them are passed over.
// Nothing for a blank text or a value word that is no number.
std::optional<double> readoutValue(QByteArrayView readoutText);
