#pragma once

#include "core/common/language.h"

#include <QString>

class Inspection;

// The texts that guide probing, in the language given.

// What to probe next: "Next: C1, point 3 of 8" while a plan expects the
// next point, "C2: 5 points" while a feature is probed without one; empty
// when neither.
QString nextPointPrompt(const Inspection& inspection, Language language);

// The note beside a point in the list: the features it belongs to, and for
// a stray point how far it lies off the one it was taken for: "L1, C1 (5.000 mm off)".
QString pointNote(const Inspection& inspection, qsizetype point, Language language);

// The question at the take of a stray point, "Point 12 lies 5.000 mm off
// C1. Keep it?", and the status bar's note for one the save key took (it
// is kept); empty for a point that is not stray.
QString strayQuestion(const Inspection& inspection, qsizetype point, Language language);
QString straySaveKeyNote(const Inspection& inspection, qsizetype point, Language language);
