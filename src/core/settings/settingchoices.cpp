/*
 * Holds the fixed tables of ports, baud rates, output formats, axis counts and languages, and
 * hands them out as spans. The same rows supply the values that choose() stores, that isChosen()
 * compares and, for rates, formats and axes, the range accepted from a settings file. The arrays
 * have static storage, so a span stays valid for the whole run.
 */
#include "core/settings/settingchoices.h"

namespace {

// The name is what gets stored and compared, so it stays free of the & that marks the shortcut key
// in the menu text. Bilingual texts give German first, then English.
constexpr PortChoice ports[] = {
    {"COM1", "COM&1", {"Serielle Schnittstelle COM1", "Serial Port COM1"}},
    {"COM2", "COM&2", {"Serielle Schnittstelle COM2", "Serial Port COM2"}},
    {"COM3", "COM&3", {"Serielle Schnittstelle COM3", "Serial Port COM3"}},
    {"COM4", "COM&4", {"Serielle Schnittstelle COM4", "Serial Port COM4"}},
    {"COM5", "COM&5", {"Serielle Schnittstelle COM5", "Serial Port COM5"}},
    {"COM6", "COM&6", {"Serielle Schnittstelle COM6", "Serial Port COM6"}},
    {"COM7", "COM&7", {"Serielle Schnittstelle COM7", "Serial Port COM7"}},
    {"COM8", "COM&8", {"Serielle Schnittstelle COM8", "Serial Port COM8"}},
};

// The first and last rows bound what a settings file may hold: 1200 and 115200 pass, 1199 and
// 115201 are refused. A row out of order at either end would shift that range.
constexpr BaudChoice bauds[] = {
    {1200, "1.200", "1.200", {"1.200 Baud", "1.200 Baud"}},
    {2400, "2.400", "2.400", {"2.400 Baud", "2.400 Baud"}},
    {4800, "4.800", "4.800", {"4.800 Baud", "4.800 Baud"}},
    {9600,
     "&9.600*",
     "9.600 (RS232 Vexa)",
     {"Standardeinstellung des Vexa", "Default setting of the Vexa"}},
    {19200, "19.200", "19.200", {"19.200 Baud", "19.200 Baud"}},
    {38400, "38.400", "38.400", {"38.400 Baud", "38.400 Baud"}},
    {57600,
     "57.600*",
     "57.600 (RS232 VELDRIX)",
     {"57.600 Baud (RS232 VELDRIX)", "57.600 Baud (RS232 VELDRIX)"}},
    {115200, "115.200", "115.200", {"115.200 Baud", "115.200 Baud"}},
};

// The rows follow the enum's numbers, 0 to 2, because the file's number is checked against the
// first and last row before it is cast to OutputFormat.
constexpr FormatChoice formats[] = {
    {OutputFormat::TextDecimalPoint,
     {"Textdatei mit Dezimal&punkt", "Text file with decimal &point"},
     {"Textdatei mit Dezimalpunkt", "Text file with decimal point"},
     {"Nachkommastellen werden durch Punkt getrennt", "Decimal places separated by dot"}},
    {OutputFormat::TextDecimalComma,
     {"Textdatei mit &Komma", "Text file with &comma"},
     {"Textdatei mit Komma", "Text file with decimal comma"},
     {"Nachkommastellen werden durch Komma getrennt", "Decimal places separated by comma"}},
    {OutputFormat::ExcelCsv,
     {"&Excel Format (.csv)", "&Excel compatible (.csv)"},
     {"Excel kompatibel (.csv)", "Excel compatible (.csv)"},
     {"Kann direkt von Excel verarbeitet werden (Doppelklick)",
      "Can directly be opened with Excel (Double-Click)"}},
};

// The counts 1 and 4 at the ends are the limits for a settings file; 0 and 5 are refused.
constexpr AxesChoice axes[] = {
    {1, "&1", {"Eine Achse X", "One axis X"}},
    {2, "&2", {"Zwei Achsen X,Y", "Two axes X,Y"}},
    {3, "&3", {"Drei Achsen X,Y,Z", "Three axes X,Y,Z"}},
    {4, "&4", {"Vier Achsen X,Y,Z,W", "Four axes X,Y,Z,W"}},
};

// The language items have no status prompt.
constexpr LanguageChoice languages[] = {
    {Language::English, {"&Englisch", "&English"}},
    {Language::German, {"&Deutsch", "&German"}},
};

} // namespace

std::span<const PortChoice> portChoices() {
    return ports;
}
std::span<const BaudChoice> baudChoices() {
    return bauds;
}
std::span<const FormatChoice> formatChoices() {
    return formats;
}
std::span<const AxesChoice> axesChoices() {
    return axes;
}
std::span<const LanguageChoice> languageChoices() {
    return languages;
}
