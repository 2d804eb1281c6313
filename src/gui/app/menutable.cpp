/*
 * Turns a constant list of rows into the flat menu table that menuTable() returns. Rows are copied
 * across in their written order, so nesting is expressed only by where a Popup row and its
 * EndPopup row stand. A Choices row is the exception: appendChoices() puts one item per choice of
 * the named setting in its place, so the Setup popups follow the setting choices without a second
 * list here. The table is built anew on each call and holds both languages' texts, leaving the
 * pick to the caller.
 */
#include "gui/app/menutable.h"

#include "core/common/commandids.h"
#include "core/settings/settingchoices.h"

namespace {

// A row of the table: a menu entry, or the items of one setting's choices.
struct Row {
    // Choices has no counterpart in MenuEntry::Kind: it must be replaced by items before the table
    // leaves menuTable(). The other kinds map one to one.
    enum Kind { Popup, EndPopup, Item, Separator, PresentPorts, Choices };
    Kind kind;
    int id; // the command id of an item; which choices for Choices
    Bilingual text;
};
using K = Row;
// The values go into Row::id, which is an int, and come back as the group of appendChoices(). A
// new group needs a case there, or its popup stays empty.
enum ChoiceGroup : int { Ports, BaudRates, Formats, Axes, Languages };
constexpr Row::Kind Choices = Row::Choices;

// Every Popup needs its own EndPopup, also when nested as Fit method is in Measure; a missing one
// would pull the following entries into the wrong popup. The letters marked with & are distinct
// within a popup, separately for each language: Align has A in the English Measure menu, so Angle
// is marked at g. The part after \t only names the key, Strg+N or Ctrl+N; the table binds none.
constexpr Row entries[] = {
    {K::Popup, 0, {"&Datei", "&File"}},
    {K::Item, Cmd::FileNew, {"&Neu\tStrg+N", "&New\tCtrl+N"}},
    {K::Item, Cmd::FileOpen, {"Ö&ffnen...\tStrg+O", "&Open...\tCtrl+O"}},
    {K::Item, Cmd::FileSave, {"S&peichern\tStrg+S", "&Save\tCtrl+S"}},
    {K::Item, Cmd::FileSaveAs, {"Speichern &unter...", "Save &as..."}},
    {K::Separator, 0, {}},
    {K::Item, Cmd::RecentFile, {"Letzte Datei", "Last file"}},
    {K::Separator, 0, {}},
    {K::Item, Cmd::Quit, {"&Beenden", "&Quit"}},
    {K::EndPopup, 0, {}},

    {K::Popup, 0, {"&Einstellungen", "&Setup"}},
    {K::Popup, 0, {"Schnittstelle &COM", "&COM port"}},
    {Choices, Ports, {}},
    {K::PresentPorts, 0, {}},
    {K::EndPopup, 0, {}},
    {K::Popup, 0, {"&Baudrate", "&Baud rate"}},
    {Choices, BaudRates, {}},
    {K::EndPopup, 0, {}},
    {K::Popup, 0, {"Datei&format", "&File format"}},
    {Choices, Formats, {}},
    {K::EndPopup, 0, {}},
    {K::Popup, 0, {"&Achsen", "&No. of axes"}},
    {Choices, Axes, {}},
    {K::EndPopup, 0, {}},
    {K::Popup, 0, {"&Sprache", "&Language"}},
    {Choices, Languages, {}},
    {K::EndPopup, 0, {}},
    {K::EndPopup, 0, {}},

    {K::Popup, 0, {"&Ansicht", "&Display"}},
    {K::Item, Cmd::ViewToolbar, {"&Symbolleiste", "&Symbol bar"}},
    {K::Item, Cmd::ViewStatusBar, {"S&tatusleiste", "S&tatus bar"}},
    {K::Item, Cmd::ViewPlot, {"&Grafik", "&Plot"}},
    {K::Item, Cmd::ViewLargeReadout, {"Große &Anzeige", "&Large readout"}},
    {K::Item, Cmd::ViewFeatures, {"&Merkmale", "&Features"}},
    {K::EndPopup, 0, {}},

    {K::Popup, 0, {"&Messen", "&Measure"}},
    {K::Item, Cmd::MeasurePoint, {"&Punkt\tF5", "&Point\tF5"}},
    {K::Item, Cmd::MeasureLine, {"&Gerade\tF6", "&Line\tF6"}},
    {K::Item, Cmd::MeasureCircle, {"&Kreis\tF7", "&Circle\tF7"}},
    {K::Item, Cmd::MeasureFinish, {"Merkmal &abschließen\tF8", "&Finish feature\tF8"}},
    {K::Separator, 0, {}},
    {K::Item, Cmd::MeasureDistance, {"Ab&stand", "&Distance"}},
    {K::Item, Cmd::MeasureAngle, {"&Winkel", "An&gle"}},
    {K::Item, Cmd::MeasureIntersection, {"Schnittpunk&t", "&Intersection"}},
    {K::Item, Cmd::MeasureMidpoint, {"&Mittelpunkt", "&Midpoint"}},
    {K::Item, Cmd::MeasureBoltCircle, {"&Lochkreis", "&Bolt circle"}},
    {K::Separator, 0, {}},
    {K::Item, Cmd::MeasureAlign, {"Ausri&chten", "&Align"}},
    {K::Item, Cmd::MeasureClearDatum, {"Bezug auf&heben", "Clear da&tum"}},
    {K::Popup, 0, {"Ausw&ertemethode", "Fit m&ethod"}},
    {K::Item, Cmd::FitLeastSquares, {"&Kleinste Quadrate", "&Least squares"}},
    {K::Item, Cmd::FitMinimumZone, {"Minimale &Zone", "Minimum &zone"}},
    {K::Item, Cmd::FitMaximumInscribed, {"&Größter Pferchkreis", "Maximum &inscribed"}},
    {K::Item, Cmd::FitMinimumCircumscribed, {"K&leinster Hüllkreis", "Minimum &circumscribed"}},
    {K::EndPopup, 0, {}},
    {K::Item, Cmd::MeasureDeleteFeature, {"Merkmal lösche&n", "Delete feat&ure"}},
    {K::Separator, 0, {}},
    {K::Item, Cmd::PlanSave, {"Plan speiche&rn...", "&Save plan..."}},
    {K::Item, Cmd::PlanOpen, {"Plan ö&ffnen...", "&Open plan..."}},
    {K::EndPopup, 0, {}},

    {K::Popup, 0, {"&?", "&?"}},
    {K::Item, Cmd::About, {"Inf&o über Kelvot...", "&About Kelvot..."}},
    {K::EndPopup, 0, {}},
};

// Appends at the end of `out`, so the items land in the popup opened last. A group without a case
// adds nothing.
void appendChoices(std::vector<MenuEntry>& out, int group) {
    const auto item = [&](int id, Bilingual text) { out.push_back({MenuEntry::Item, id, text}); };
    switch (group) {
    case Ports:
        // Ports, baud rates and axes carry one text, which is given for both languages; formats
        // and languages bring a Bilingual of their own.
        for (const PortChoice& c : portChoices())
            item(c.command, {c.menuText, c.menuText});
        break;
    case BaudRates:
        for (const BaudChoice& c : baudChoices())
            item(c.command, {c.menuText, c.menuText});
        break;
    case Formats:
        for (const FormatChoice& c : formatChoices())
            item(c.command, c.menuText);
        break;
    case Axes:
        for (const AxesChoice& c : axesChoices())
            item(c.command, {c.menuText, c.menuText});
        break;
    case Languages:
        for (const LanguageChoice& c : languageChoices())
            item(c.command, c.menuText);
        break;
    }
}

} // namespace

std::vector<MenuEntry> menuTable() {
    std::vector<MenuEntry> table;
    for (const Row& row : entries) {
        switch (row.kind) {
        case Row::Popup:
            table.push_back({MenuEntry::Popup, 0, row.text});
            break;
        case Row::EndPopup:
            table.push_back({MenuEntry::EndPopup, 0, {}});
            break;
        case Row::Item:
            table.push_back({MenuEntry::Item, row.id, row.text});
            break;
        case Row::Separator:
            table.push_back({MenuEntry::Separator, 0, {}});
            break;
        // Passed on as a mark, not filled in here: the ports present can change after the table is
        // built.
        case Row::PresentPorts:
            table.push_back({MenuEntry::PresentPorts, 0, {}});
            break;
        case Row::Choices:
            // For this kind the id is a ChoiceGroup, not a command: {Choices, Axes} becomes one
            // item per entry of axesChoices(), each with that choice's own command id.
            appendChoices(table, row.id);
            break;
        }
    }
    return table;
}
