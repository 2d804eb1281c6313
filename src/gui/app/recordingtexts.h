#pragma once

#include "core/common/texts.h"

// The texts of finishing parts and of the results server, German first.
namespace RecordingText {

// The status bar once a part is in the station's record: its serial, the
// characteristics OUT and those with a tolerance; then those of them not measured.
inline constexpr Bilingual recorded{"Teil %1 erfasst: %2 von %3 OUT",
                                    "Part %1 recorded: %2 of %3 OUT"};
inline constexpr Bilingual notMeasured{", %1 nicht gemessen", ", %1 not measured"};
// The same for a plan without tolerances.
inline constexpr Bilingual recordedUntoleranced{"Teil %1 erfasst (ohne Toleranzen)",
                                                "Part %1 recorded (no tolerances)"};
inline constexpr Bilingual recording{"Teil %1 wird erfasst ...", "Recording part %1 ..."};
inline constexpr Bilingual noPlan{
    "Teil abschließen: kein Prüfplan. Erst Merkmale antasten oder einen Plan öffnen.",
    "Finish part: no plan in force. Probe features or open a plan first."};
inline constexpr Bilingual noPoints{"Teil abschließen: keine Punkte, nichts zu erfassen.",
                                    "Finish part: no points taken, nothing to record."};
inline constexpr Bilingual stillKeeping{
    "Das vorige Teil wird noch gesichert; gleich noch einmal versuchen.",
    "The previous part is still being kept; try again in a moment."};

// A part that could not even be kept: its serial and the file with the reason.
inline constexpr Bilingual notKept{
    "Teil %1 wurde nicht erfasst:\n\n%2\n\nSeine Punkte bleiben in der Liste. Teil erneut "
    "abschließen, sobald die Ursache behoben ist.",
    "Part %1 was not recorded:\n\n%2\n\nIts points stay in the list. Finish the part again "
    "once the cause is removed."};
// A part kept but not written into the record: its serial, the store and the reason.
inline constexpr Bilingual notWritten{
    "Teil %1 konnte nicht in die Ergebnisse geschrieben werden:\n\n%2\n\nEs ist gesichert und "
    "wird beim nächsten Start wieder angeboten.",
    "Part %1 could not be written into the results:\n\n%2\n\nIt is kept and offered again at "
    "the next start."};

// At start: parts an earlier run kept but did not write.
inline constexpr Bilingual pendingOne{
    "1 Teil eines früheren Laufs ist noch nicht in den Ergebnissen.\n\nJetzt erfassen? (Nein: "
    "es bleibt gesichert und wird beim nächsten Start wieder angeboten.)",
    "1 part of an earlier run is not in the results yet.\n\nRecord it now? (No keeps it for "
    "the next start.)"};
inline constexpr Bilingual pendingMany{
    "%1 Teile eines früheren Laufs sind noch nicht in den Ergebnissen.\n\nJetzt erfassen? "
    "(Nein: sie bleiben gesichert und werden beim nächsten Start wieder angeboten.)",
    "%1 parts of an earlier run are not in the results yet.\n\nRecord them now? (No keeps "
    "them for the next start.)"};

// The status bar's count of parts waiting for the shop's server.
inline constexpr Bilingual waitingOne{"1 Teil wartet auf den Server",
                                      "1 part waiting for the server"};
inline constexpr Bilingual waitingMany{"%1 Teile warten auf den Server",
                                       "%1 parts waiting for the server"};

} // namespace RecordingText
