#pragma once

#include "core/common/texts.h"

#include <vector>

// The menu bar as a table: popups open and close around their items. Both
// languages share the structure and the command ids; only the texts differ.
// PresentPorts marks where the serial ports present on the machine are
// listed, read afresh each time their popup opens.
struct MenuEntry {
    enum Kind { Popup, EndPopup, Item, Separator, PresentPorts };
    Kind kind;
    int id;
    Bilingual text;
};

// The whole menu bar, the Setup popups filled from the setting choices.
std::vector<MenuEntry> menuTable();
