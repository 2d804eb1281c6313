#pragma once

#include "core/common/axes.h"

#include <QByteArrayView>

#include <array>
#include <optional>

// Numbers read from the program's texts, for drawing and measuring: the texts
// themselves stay as they are.

// The number a point field holds: an optional sign, digits with at most one
// decimal point or decimal comma, and an optional exponent ("e" or "E", an
// optional sign, digits). Anything else is no number: an empty field, a word
// such as N, W or ERR, inf or nan, a second decimal mark, trailing letters, any
// byte outside that pattern, and a value beyond the range of a double.
std::optional<double> pointFieldValue(QByteArrayView field);

// The axis values of a point line, read from the words as the list shows
// them: a field the line lacks is 0, a word that is no number gives nothing.
using PointLineValues = std::array<std::optional<double>, AxisCount>;
PointLineValues pointLineValues(QByteArrayView pointLine);

// The number of a readout text as the readout bar shows it: the reply line
// with its marker and axis columns blanked (a '+' marker stays) and two
// blanks after it. The value word follows the rest of the reply's first
// word, so columns 0 and 1 and any bytes joined to them are passed over.
// Nothing for a blank text or a value word that is no number.
std::optional<double> readoutValue(QByteArrayView readoutText);
