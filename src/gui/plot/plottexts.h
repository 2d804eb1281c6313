/*
 * Holds the plot's fixed texts in both languages, from which in() picks one when the text is
 * needed.
 */
#pragma once

#include "core/common/texts.h"

// The plot's texts, German first.
namespace PlotText {

inline constexpr Bilingual valueByNumber{"X über Punktnummer", "X against point number"};
inline constexpr Bilingual numberAxis{"Nr.", "No."};
// The & marks the letter that picks the menu entry by keyboard.
inline constexpr Bilingual zoomToFit{"&Alles zeigen", "Zoom to &fit"};
inline constexpr Bilingual saveAsPng{"Als &PNG speichern...", "Save as &PNG..."};
inline constexpr Bilingual saveAsSvg{"Als &SVG speichern...", "Save as &SVG..."};
inline constexpr Bilingual oneLeftOut{"1 Punkt ohne Zahlenwert nicht gezeigt",
                                      "1 point without a number not shown"};
// The caller fills %1 with the count; a count of 1 has a text of its own.
inline constexpr Bilingual leftOut{"%1 Punkte ohne Zahlenwert nicht gezeigt",
                                   "%1 points without a number not shown"};
inline constexpr Bilingual pointTip{"Punkt %1", "Point %1"};

} // namespace PlotText
