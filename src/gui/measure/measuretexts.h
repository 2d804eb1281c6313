#pragma once

#include "core/common/texts.h"
#include "core/inspection/feature.h"

// The measuring texts of the window, German first.
namespace MeasureText {

inline constexpr Bilingual dockTitle{"Merkmale", "Features"};
inline constexpr Bilingual datum{"Bezug: %1 / %2", "Datum: %1 / %2"};
inline constexpr Bilingual machineCoordinates{"Maschinenkoordinaten", "Machine coordinates"};

// Verdicts, readable without their colour
inline constexpr Bilingual within{"in", "in"};
inline constexpr Bilingual outside{"AUS", "OUT"};

// The points of a probed feature, and the lines without a field of the plane left out
inline constexpr Bilingual pointsLeftOut{"%1 (%2 ausgelassen)", "%1 (%2 left out)"};

// A feature's state, where it is not simply measured
inline constexpr Bilingual waiting{"wartet auf Punkte", "waiting for points"};
inline constexpr Bilingual waitingFor{"wartet auf %1", "waiting for %1"};
inline constexpr Bilingual probingOnePoint{"wird angetastet: 1 Punkt", "probing: 1 point"};
inline constexpr Bilingual probing{"wird angetastet: %1 Punkte", "probing: %1 points"};
inline constexpr Bilingual refused{"nicht berechenbar: %1", "not computed: %1"};
inline constexpr Bilingual refusedBy{"nicht berechenbar: %1 hat kein Ergebnis",
                                     "not computed: %1 has no result"};
// A limit entered before its nominal
inline constexpr Bilingual noNominal{"Nennmaß fehlt", "no nominal"};

// What to probe next, above the table and in the status bar
inline constexpr Bilingual nextPoint{"Als Nächstes: %1, Punkt %2 von %3",
                                     "Next: %1, point %2 of %3"};
inline constexpr Bilingual probedOnePoint{"%1: 1 Punkt", "%1: 1 point"};
inline constexpr Bilingual probedPoints{"%1: %2 Punkte", "%1: %2 points"};
// The plan above the table; the mark while it holds unsaved changes
inline constexpr Bilingual plan{"Prüfplan: %1", "Plan: %1"};
inline constexpr Bilingual planInNoFile{"Prüfplan: nicht gespeichert", "Plan: not saved"};

// A point that lies too far off the feature it was taken for
inline constexpr Bilingual strayQuestion{"Punkt %1 liegt %2 mm neben %3. Behalten?",
                                         "Point %1 lies %2 mm off %3. Keep it?"};
inline constexpr Bilingual strayMark{"%1 (%2 mm daneben)", "%1 (%2 mm off)"};
inline constexpr Bilingual straySaveKey{
    "Punkt %1 (Speichertaste) liegt %2 mm neben %3: behalten und in der Liste markiert",
    "Point %1 (save key) lies %2 mm off %3: kept and marked in the list"};

// Status-bar notes of the Measure commands
inline constexpr Bilingual probingStarted{"%1 antasten: Punkte übernehmen, F8 schließt ab",
                                          "Probing %1: take its points, F8 finishes"};
inline constexpr Bilingual finished{"%1 abgeschlossen", "%1 finished"};
inline constexpr Bilingual nothingOpen{"Kein Merkmal wird angetastet",
                                       "No feature is being probed"};
inline constexpr Bilingual notMade{"Nicht gebildet (%1): %2", "Not made (%1): %2"};
inline constexpr Bilingual selectFeatures{"Erst die Merkmale in der Tabelle wählen",
                                          "Select the features in the table first"};
inline constexpr Bilingual alignNeeds{
    "Zum Ausrichten eine Gerade und einen Punkt oder Kreis wählen",
    "To align, select a line and a point or circle"};

// Plans
inline constexpr Bilingual planFilter{"Kelvot Prüfplan (*.kplan) |*.kplan||",
                                      "Kelvot plan (*.kplan) |*.kplan||"};
inline constexpr Bilingual planSaveTitle{"Kelvot Prüfplan speichern unter ...",
                                         "Kelvot Save plan as ..."};
inline constexpr Bilingual planOpenTitle{"Kelvot Prüfplan öffnen ...", "Kelvot Open plan ..."};
inline constexpr Bilingual planNotSaved{
    "Prüfplan nicht gespeichert!\n\nDatenträger voll oder Schreibgeschützt.",
    "Plan not saved!\n\nStorage device full or write protected."};
inline constexpr Bilingual planRefused{"Prüfplan nicht geöffnet!\n\n%1", "Plan not opened!\n\n%1"};
inline constexpr Bilingual planUnsaved{
    "Der Prüfplan wurde noch nicht gesichert!\n\nJetzt sichern ?", "Plan not saved !\n\nSave it ?"};

} // namespace MeasureText

// Names in the language given.
QString kindText(FeatureKind kind, Language language);
QString quantityText(Quantity quantity, Language language);
QString methodText(FitMethod method, Language language);
QString refusalText(Refusal refusal, Language language);
// "Too few points: a line needs 2" for a probed feature's kind.
QString tooFewPointsText(FeatureKind kind, Language language);
