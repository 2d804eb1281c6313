#include "core/common/texts.h"

#include "core/common/commandids.h"

namespace {

struct Prompt {
    int id;
    Bilingual text;
};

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
};

} // namespace

Bilingual statusPrompt(int id) {
    for (const Prompt& p : prompts)
        if (p.id == id)
            return p.text;
    return {nullptr, nullptr};
}
