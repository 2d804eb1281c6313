#include "core/common/texts.h"

#include "core/common/commandids.h"

namespace {

struct Prompt {
    int id;
    Bilingual text;
};

constexpr Prompt prompts[] = {
    // Readout bar
    {1001, {"Position der X-Achse", "Position of X-axis"}},
    {1006, {"Position der Y-Achse", "Position of Y-Achse"}},
    {1011, {"Position der Z-Achse", "Position of Z-axis"}},
    {1013, {"Position der W-Achse", "Position of W-axis"}},
    {Cmd::ZeroX, {"Nullen der X-Achse ('X')", "Zero of X-axis ('X')"}},
    {Cmd::ZeroY, {"Nullen der Y-Achse ('Y')", "Zero of Y-axis ('Y')"}},
    {Cmd::ZeroZ, {"Nullen der Z-Achse ('Z')", "Zero of Z-axis ('Z')"}},
    {Cmd::ZeroW, {"Nullen der W-Achse ('W')", "Zero of W-axis ('W')"}},
    {Cmd::ZeroAll, {"Nullen aller Achsen ('0')", "Zero all axes ('0')"}},
    {Cmd::TakeValue, {"Wert übernehmen (ENTER)", "Add current positions (ENTER)"}},
    {1004, {"Anzahl übernommener Werte", "Number of data lines"}},
    {Cmd::DeleteLast, {"Letzten Wert löschen (STRG+BCKSPACE)", "Delete last value (STRG+BCKSPACE)"}},

    {Cmd::FileNew, {"Neuen Datensatz anlegen.", "New data set."}},
    {Cmd::FileOpen, {"Bestehenden Datensatz öffnen.", "Open existing File."}},
    {Cmd::FileSave, {"Datensatz speichern.", "Save Data."}},
    {Cmd::FileSaveAs, {"Datensatz speichern unter.", "Save Data As."}},
    {Cmd::RecentFile, {"Öffnet dieses Dokument.", "Öffnet dieses Dokument."}},
    {Cmd::Quit,
     {"Verlässt die Anwendung; fragt, ob Dokumente gespeichert werden sollen.\nBeenden",
      "Exit the program; asks if unsaved documents should be saved.\nExit"}},
    {Cmd::About,
     {"Zeigt Programminformationen, Versionsnummer und Copyright an.\nInfo",
      "Display program information, version number and copyright.\nAbout"}},
    {Cmd::ViewToolbar,
     {"Blendet die Symbolleiste ein oder aus.\nSymbolleiste", "Show or hide the toolbar.\nToolbar"}},
    {Cmd::ViewStatusBar,
     {"Blendet die Statusleiste ein oder aus.\nStatusleiste",
      "Show or hide the status bar.\nStatus bar"}},
    {Cmd::Port1, {"Serielle Schnittstelle COM1", "Serial Port COM1"}},
    {Cmd::Port2, {"Serielle Schnittstelle COM2", "Serial Port COM2"}},
    {Cmd::Port3, {"Serielle Schnittstelle COM3", "Serial Port COM3"}},
    {Cmd::Port4, {"Serielle Schnittstelle COM4", "Serial Port COM4"}},
    {Cmd::Port5, {"Serielle Schnittstelle COM5", "Serial Port COM5"}},
    {Cmd::Port6, {"Serielle Schnittstelle COM6", "Serial Port COM6"}},
    {Cmd::Port7, {"Serielle Schnittstelle COM7", "Serial Port COM7"}},
    {Cmd::Port8, {"Serielle Schnittstelle COM8", "Serial Port COM8"}},
    {Cmd::Baud1200, {"1.200 Baud", "1.200 Baud"}},
    {Cmd::Baud2400, {"2.400 Baud", "2.400 Baud"}},
    {Cmd::Baud4800, {"4.800 Baud", "4.800 Baud"}},
    {Cmd::Baud9600, {"Standardeinstellung des Vexa", "Default setting of the Vexa"}},
    {Cmd::Baud19200, {"19.200 Baud", "19.200 Baud"}},
    {Cmd::Baud38400, {"38.400 Baud", "38.400 Baud"}},
    {Cmd::Baud57600, {"57.600 Baud (RS232 VELDRIX)", "57.600 Baud (RS232 VELDRIX)"}},
    {Cmd::Baud115200, {"115.200 Baud", "115.200 Baud"}},
    {Cmd::FormatDecimalPoint,
     {"Nachkommastellen werden durch Punkt getrennt", "Decimal places separated by dot"}},
    {Cmd::FormatDecimalComma,
     {"Nachkommastellen werden durch Komma getrennt", "Decimal places separated by comma"}},
    {Cmd::FormatExcelCsv,
     {"Kann direkt von Excel verarbeitet werden (Doppelklick)",
      "Can directly be opened with Excel (Double-Click)"}},
    {Cmd::Axes1, {"Eine Achse X", "One axis X"}},
    {Cmd::Axes2, {"Zwei Achsen X,Y", "Two axes X,Y"}},
    {Cmd::Axes3, {"Drei Achsen X,Y,Z", "Three axes X,Y,Z"}},
    {Cmd::Axes4, {"Vier Achsen X,Y,Z,W", "Four axes X,Y,Z,W"}},
};

} // namespace

Bilingual statusPrompt(int id) {
    for (const Prompt& p : prompts)
        if (p.id == id)
            return p.text;
    return {nullptr, nullptr};
}
