#pragma once

#include "core/common/texts.h"
#include "core/results/partrecord.h"

#include <QString>

#include <optional>

// The texts of the results dock and the part's report, in both languages.
namespace ResultsText {

inline constexpr Bilingual dockTitle{"Ergebnisse", "Results"};
inline constexpr Bilingual allPlans{"Alle Pläne", "All plans"};
inline constexpr Bilingual plan{"P&lan:", "P&lan:"};
inline constexpr Bilingual from{"&Von:", "F&rom:"};
inline constexpr Bilingual to{"&Bis:", "&To:"};
inline constexpr Bilingual anyDate{"beliebig", "any"};
inline constexpr Bilingual reopen{"&Wieder öffnen", "Re&open"};
inline constexpr Bilingual reopenTip{
    "Die Punkte des Teils mit seinem Plan als neue Liste öffnen (Eingabetaste); das gespeicherte "
    "Teil bleibt, wie es ist.",
    "Open the part's points with its plan as a new list (Enter); the recorded part stays as it "
    "is."};
inline constexpr Bilingual report{"Beric&ht...", "Re&port..."};
inline constexpr Bilingual reportTip{"Den Prüfbericht des Teils als PDF schreiben.",
                                     "Write the part's inspection report as a PDF."};
inline constexpr Bilingual noStore{"Noch kein Teil gespeichert (%1).",
                                   "No part recorded yet (%1)."};
inline constexpr Bilingual storeProblem{"Die Ergebnisse können nicht gelesen werden: %1",
                                        "The results cannot be read: %1"};
inline constexpr Bilingual partGone{"Das Teil %1 ist nicht mehr zu lesen: %2",
                                    "Part %1 cannot be read: %2"};
inline constexpr Bilingual reopened{"Teil %1 wieder geöffnet: eine Änderung wird ein neues Teil.",
                                    "Part %1 reopened: a change makes it a new part."};
inline constexpr Bilingual planOfPartRefused{"Der Plan des Teils ist nicht lesbar: %1",
                                             "The part's plan cannot be read: %1"};

// The report's file and what became of it.
inline constexpr Bilingual reportTitle{"Prüfbericht speichern unter ...", "Save report as ..."};
inline constexpr Bilingual reportFilter{"PDF-Dokument (*.pdf) |*.pdf||",
                                        "PDF document (*.pdf) |*.pdf||"};
inline constexpr Bilingual reportWritten{"Bericht geschrieben: %1", "Report written: %1"};
inline constexpr Bilingual reportNotWritten{"Der Bericht wurde nicht geschrieben.",
                                            "The report was not written."};

// Column headers.
inline constexpr Bilingual finished{"Zeit", "Time"};
inline constexpr Bilingual serial{"Seriennr.", "Serial"};
inline constexpr Bilingual operatorName{"Prüfer", "Operator"};
inline constexpr Bilingual planName{"Plan", "Plan"};
inline constexpr Bilingual verdict{"Urteil", "Verdict"};
inline constexpr Bilingual outCount{"AUS", "OUT"};
inline constexpr Bilingual feature{"Merkmal", "Feature"};
inline constexpr Bilingual quantity{"Größe", "Quantity"};
inline constexpr Bilingual nominal{"Nennmaß", "Nominal"};
inline constexpr Bilingual upper{"Oben", "Upper"};
inline constexpr Bilingual lower{"Unten", "Lower"};
inline constexpr Bilingual measured{"Gemessen", "Measured"};
inline constexpr Bilingual deviation{"Abweichung", "Deviation"};
inline constexpr Bilingual toleranceUsed{"Toleranz", "Tolerance"};

// The report.
inline constexpr Bilingual reportHeading{"Prüfbericht", "Inspection report"};
inline constexpr Bilingual station{"Station", "Station"};
inline constexpr Bilingual started{"Beginn", "Started"};
inline constexpr Bilingual finishedAt{"Ende", "Finished"};
inline constexpr Bilingual partVerdict{"Gesamturteil", "Overall verdict"};
inline constexpr Bilingual partId{"Teil", "Part"};
inline constexpr Bilingual plotHeading{"Punkte und Merkmale", "Points and features"};
inline constexpr Bilingual inspector{"Prüfer", "Inspector"};
inline constexpr Bilingual date{"Datum", "Date"};
inline constexpr Bilingual page{"Seite %1 von %2", "Page %1 of %2"};

} // namespace ResultsText

// A characteristic's or a part's verdict in words: "in", "AUS"/"OUT",
// "nicht gemessen"/"not measured", "unvollständig"/"incomplete".
QString verdictText(Verdict verdict, Language language);
QString partVerdictText(PartVerdict verdict, Language language);
// A stored value as the dock and the report show it: four decimals, a
// deviation with its sign; empty for none.
QString recordValueText(std::optional<double> value, bool signedValue = false);
// A stored time (UTC) in the local time, to the second.
QString recordTimeText(const QDateTime& utc);
// The quantity as the features table names it, from its name in the record.
QString recordQuantityText(const QString& quantity, Language language);
