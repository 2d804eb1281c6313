/*
 * Finds the prompt that belongs to a command or readout id, in German and English at once. A
 * constant table pairs ids with texts, and a search by id returns the pair; the language is chosen
 * afterwards, when the caller reads the result through Bilingual::in. Nothing here changes at run
 * time, so the lookup depends on its argument alone. An id without an entry yields a pair of null
 * pointers, not an error.
 */
#include "core/common/texts.h"

#include "core/common/commandids.h"

namespace {

struct Prompt {
    // A plain int, because the table mixes ids from ReadoutId and Cmd. They share one number space
    // here: the compiler reports no clash when two entries have the same number, and the later one
    // would then never be found.
    int id;
    // Holds pointers to string literals, which last as long as the program, so a copy of the pair
    // stays valid after the lookup. German comes first; swapped texts would still compile.
    Bilingual text;
};

// As long as the ids are unique, the order of the entries does not affect the result. A key named
// in brackets, such as (F5), is mere text, so a changed key needs an edit here in both languages.
// Some texts have two parts, a sentence and a short name, with a line feed between them, as in
// "Plot" after the sentence for Cmd::ViewPlot; both languages need that line feed. The literals
// must be compiled to UTF-8, since Bilingual::in decodes them as such and umlauts would otherwise
// be garbled.
constexpr Prompt prompts[] = {
    // Readout bar
    {ReadoutId::ValueX, {"Position der X-Achse", "Position of X-axis"}},
    {ReadoutId::ValueY, {"Position der Y-Achse", "Position of Y-axis"}},
    {ReadoutId::ValueZ, {"Position der Z-Achse", "Position of Z-axis"}},
    {ReadoutId::ValueW, {"Position der W-Achse", "Position of W-axis"}},
    {Cmd::ZeroX, {"Nullen der X-Achse ('X')", "Zero of X-axis ('X')"}},
    {Cmd::ZeroY, {"Nullen der Y-Achse ('Y')", "Zero of Y-axis ('Y')"}},
    {Cmd::ZeroZ, {"Nullen der Z-Achse ('Z')", "Zero of Z-axis ('Z')"}},
    {Cmd::ZeroW, {"Nullen der W-Achse ('W')", "Zero of W-axis ('W')"}},
    {Cmd::ZeroAll, {"Nullen aller Achsen ('0')", "Zero all axes ('0')"}},
    {Cmd::TakeValue, {"Wert übernehmen (ENTER)", "Add current positions (ENTER)"}},
    {ReadoutId::Counter, {"Anzahl übernommener Werte", "Number of data lines"}},
    {Cmd::DeleteLast,
     {"Letzten Wert löschen (STRG+BCKSPACE)", "Delete last value (CTRL+BACKSPACE)"}},

    {Cmd::SelectLineDown,
     {"Auswahl um einen Punkt nach unten erweitern (UMSCHALT+AB)",
      "Extend the selection one point down (SHIFT+DOWN)"}},
    {Cmd::SelectLineUp,
     {"Auswahl um einen Punkt nach oben erweitern (UMSCHALT+AUF)",
      "Extend the selection one point up (SHIFT+UP)"}},
    {Cmd::SelectPageDown,
     {"Auswahl um eine Seite nach unten erweitern (UMSCHALT+BILD AB)",
      "Extend the selection one page down (SHIFT+PAGE DOWN)"}},
    {Cmd::SelectPageUp,
     {"Auswahl um eine Seite nach oben erweitern (UMSCHALT+BILD AUF)",
      "Extend the selection one page up (SHIFT+PAGE UP)"}},
    {Cmd::SelectFirst,
     {"Auswahl bis zum ersten Punkt erweitern (UMSCHALT+POS1)",
      "Extend the selection to the first point (SHIFT+HOME)"}},
    {Cmd::SelectLast,
     {"Auswahl bis zum letzten Punkt erweitern (UMSCHALT+ENDE)",
      "Extend the selection to the last point (SHIFT+END)"}},
    {Cmd::CopySelection,
     {"Ausgewählte Punkte als Text kopieren (STRG+C)",
      "Copy the selected points as text (CTRL+C)"}},

    {Cmd::FileNew, {"Neuen Datensatz anlegen.", "New data set."}},
    {Cmd::FileOpen, {"Bestehenden Datensatz öffnen.", "Open existing File."}},
    {Cmd::FileSave, {"Datensatz speichern.", "Save Data."}},
    {Cmd::FileSaveAs, {"Datensatz speichern unter.", "Save Data As."}},
    {Cmd::RecentFile, {"Öffnet dieses Dokument.", "Opens this document."}},
    {Cmd::Quit,
     {"Verlässt die Anwendung; fragt, ob Dokumente gespeichert werden sollen.\nBeenden",
      "Exit the program; asks if unsaved documents should be saved.\nExit"}},
    {Cmd::About,
     {"Zeigt Programminformationen, Versionsnummer und Copyright an.\nInfo",
      "Display program information, version number and copyright.\nAbout"}},
    {Cmd::ViewToolbar,
     {"Blendet die Symbolleiste ein oder aus.\nSymbolleiste",
      "Show or hide the toolbar.\nToolbar"}},
    {Cmd::ViewStatusBar,
     {"Blendet die Statusleiste ein oder aus.\nStatusleiste",
      "Show or hide the status bar.\nStatus bar"}},
    {Cmd::ViewPlot,
     {"Blendet die Grafik der Punkte ein oder aus.\nGrafik",
      "Show or hide the plot of the points.\nPlot"}},
    {Cmd::ViewLargeReadout,
     {"Zeigt die Achsen in großen Ziffern statt der Liste; Esc kehrt zurück.\nGroße Anzeige",
      "Show the axes in large digits instead of the list; Esc returns.\nLarge readout"}},
    {Cmd::ViewFeatures,
     {"Blendet die Tabelle der Merkmale ein oder aus; F4 wechselt in sie, Esc zurück zur "
      "Liste.\nMerkmale",
      "Show or hide the features table; F4 moves into it, Esc back to the list.\nFeatures"}},
    {Cmd::FocusFeatures,
     {"In die Tabelle der Merkmale wechseln (F4)", "Go to the features table (F4)"}},

    {Cmd::MeasurePoint,
     {"Einen Punkt antasten, oder aus den gewählten Punkten der Liste bilden (F5).",
      "Probe a point, or make one of the points selected in the list (F5)."}},
    {Cmd::MeasureLine,
     {"Eine Gerade antasten, oder aus den gewählten Punkten der Liste bilden (F6).",
      "Probe a line, or make one of the points selected in the list (F6)."}},
    {Cmd::MeasureCircle,
     {"Einen Kreis antasten, oder aus den gewählten Punkten der Liste bilden (F7).",
      "Probe a circle, or make one of the points selected in the list (F7)."}},
    {Cmd::MeasureFinish,
     {"Das angetastete Merkmal abschließen (F8).", "Finish the feature being probed (F8)."}},
    {Cmd::MeasureDistance,
     {"Abstand der in der Tabelle gewählten Merkmale.",
      "Distance between the features selected in the table."}},
    {Cmd::MeasureAngle,
     {"Winkel zwischen den zwei in der Tabelle gewählten Geraden.",
      "Angle between the two lines selected in the table."}},
    {Cmd::MeasureIntersection,
     {"Schnittpunkt der zwei in der Tabelle gewählten Geraden.",
      "Intersection of the two lines selected in the table."}},
    {Cmd::MeasureMidpoint,
     {"Mittelpunkt zwischen den zwei in der Tabelle gewählten Merkmalen.",
      "Midpoint between the two features selected in the table."}},
    {Cmd::MeasureBoltCircle,
     {"Lochkreis durch die Mitten der in der Tabelle gewählten Kreise.",
      "Bolt circle through the centres of the circles selected in the table."}},
    {Cmd::MeasureAlign,
     {"Werkstückkoordinaten: die gewählte Gerade als erste Achse, der gewählte Punkt oder Kreis "
      "als Nullpunkt.",
      "Part coordinates: the selected line as the first axis, the selected point or circle as "
      "the origin."}},
    {Cmd::MeasureClearDatum,
     {"Den Bezug aufheben: Werte wieder in Maschinenkoordinaten.",
      "Clear the datum: values in machine coordinates again."}},
    {Cmd::FitLeastSquares,
     {"Ausgleich nach kleinsten Quadraten (Gauß).", "Least-squares fit (Gauss)."}},
    {Cmd::FitMinimumZone,
     {"Kleinste Zone, die alle Punkte enthält (Tschebyschow).",
      "Narrowest zone holding all points (Chebyshev)."}},
    {Cmd::FitMaximumInscribed,
     {"Größter Kreis innerhalb der Punkte (Bohrung).",
      "Largest circle within the points (a hole)."}},
    {Cmd::FitMinimumCircumscribed,
     {"Kleinster Kreis um alle Punkte (Welle).", "Smallest circle around all points (a shaft)."}},
    {Cmd::MeasureDeleteFeature,
     {"Das gewählte Merkmal und was daraus gebildet ist löschen.",
      "Delete the selected feature and what is made of it."}},
    {Cmd::PlanSave,
     {"Merkmale, Toleranzen und Bezug als Prüfplan speichern.",
      "Save the features, tolerances and datum as a plan."}},
    {Cmd::PlanOpen,
     {"Einen Prüfplan öffnen: die Merkmale füllen sich mit den Punkten.",
      "Open a plan: its features fill as the points are taken."}},
};

} // namespace

// Accepts any int and returns the pair by value, which copies two pointers and no text. Two-part
// prompts come back whole: a caller that wants one part has to split at the line feed itself.
Bilingual statusPrompt(int id) {
    // A linear search that ends at the first match: Cmd::ZeroX passes the four axis value entries
    // and returns from the fifth.
    for (const Prompt& p : prompts)
        if (p.id == id)
            return p.text;
    // Both pointers are null, which is not the same as empty texts. Bilingual::in copes with that,
    // as QString::fromUtf8 turns a null pointer into a null QString; code that reads german or
    // english directly must test for null first.
    return {nullptr, nullptr};
}
