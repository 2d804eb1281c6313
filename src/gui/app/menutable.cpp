#include "gui/app/menutable.h"

#include "core/common/commandids.h"

#include <array>

namespace {

using K = MenuEntry;

constexpr MenuEntry entries[] = {
    {K::Popup, 0, {"&Datei", "&File"}},
    {K::Item, Cmd::FileNew, {"&Neu\tStrg+N", "&New\tStrg+N"}},
    {K::Item, Cmd::FileOpen, {"Ö&ffnen...\tStrg+O", "&Open...\tStrg+O"}},
    {K::Item, Cmd::FileSave, {"S&peichern\tStrg+S", "&Save\tStrg+S"}},
    {K::Item, Cmd::FileSaveAs, {"Speichern &unter...", "Save &as..."}},
    {K::Separator, 0, {}},
    {K::Item, Cmd::RecentFile, {"Letzte Datei", "Last file"}},
    {K::Separator, 0, {}},
    {K::Item, Cmd::Quit, {"&Beenden", "&Quit"}},
    {K::EndPopup, 0, {}},

    {K::Popup, 0, {"&Einstellungen", "Setup"}},
    {K::Popup, 0, {"Schnittstelle &COM", "&COM port"}},
    {K::Item, Cmd::Port1, {"COM&1", "COM&1"}},
    {K::Item, Cmd::Port2, {"COM&2", "COM&2"}},
    {K::Item, Cmd::Port3, {"COM&3", "COM&3"}},
    {K::Item, Cmd::Port4, {"COM&4", "COM&4"}},
    {K::Item, Cmd::Port5, {"COM&5", "COM&5"}},
    {K::Item, Cmd::Port6, {"COM&6", "COM&6"}},
    {K::Item, Cmd::Port7, {"COM&7", "COM&7"}},
    {K::Item, Cmd::Port8, {"COM&8", "COM&8"}},
    {K::EndPopup, 0, {}},
    {K::Popup, 0, {"&Baudrate", "&Baud rate"}},
    {K::Item, Cmd::Baud1200, {"1.200", "1.200"}},
    {K::Item, Cmd::Baud2400, {"2.400", "2.400"}},
    {K::Item, Cmd::Baud4800, {"4.800", "4.800"}},
    {K::Item, Cmd::Baud9600, {"&9.600*", "&9.600*"}},
    {K::Item, Cmd::Baud19200, {"19.200", "19.200"}},
    {K::Item, Cmd::Baud38400, {"38.400", "38.400"}},
    {K::Item, Cmd::Baud57600, {"57.600*", "57.600*"}},
    {K::Item, Cmd::Baud115200, {"115.200", "115.200"}},
    {K::EndPopup, 0, {}},
    {K::Popup, 0, {"Datei&format", "&File format"}},
    {K::Item, Cmd::FormatDecimalPoint, {"Textdatei mit Dezimal&punkt", "Text file with decimal &point"}},
    {K::Item, Cmd::FormatDecimalComma, {"Textdatei mit &Komma", "Text file with &comma"}},
    {K::Item, Cmd::FormatExcelCsv, {"&Excel Format (.csv)", "&Excel compatible (.csv)"}},
    {K::EndPopup, 0, {}},
    {K::Popup, 0, {"&Achsen", "&No. of axes"}},
    {K::Item, Cmd::Axes1, {"&1", "&1"}},
    {K::Item, Cmd::Axes2, {"&2", "&2"}},
    {K::Item, Cmd::Axes3, {"&3", "&3"}},
    {K::Item, Cmd::Axes4, {"&4", "&4"}},
    {K::EndPopup, 0, {}},
    {K::Popup, 0, {"&Sprache", "&Language"}},
    {K::Item, Cmd::LanguageEnglish, {"&Englisch", "&English"}},
    {K::Item, Cmd::LanguageGerman, {"&Deutsch", "&German"}},
    {K::EndPopup, 0, {}},
    {K::EndPopup, 0, {}},

    {K::Popup, 0, {"&Ansicht", "&Display"}},
    {K::Item, Cmd::ViewToolbar, {"&Symbolleiste", "&Symbol bar"}},
    {K::Item, Cmd::ViewStatusBar, {"S&tatusleiste", "S&tatus bar"}},
    {K::EndPopup, 0, {}},

    {K::Popup, 0, {"&?", "&?"}},
    {K::Item, Cmd::About, {"Inf&o über Kelvot...", "&About Kelvot..."}},
    {K::EndPopup, 0, {}},
};

} // namespace

std::span<const MenuEntry> menuTable() { return entries; }
