#pragma once

#include "core/common/texts.h"

#include <vector>

// The menu bar as a table: popups open and close around their items. Both
// languages share the structure and the command ids; only the texts differ.
struct MenuEntry {
    enum Kind { Popup, EndPopup, Item, Separator };
    Kind kind;
    int id;
    Bilingual text;
};

// The whole menu bar, the Setup popups filled from the setting choices.
std::vector<MenuEntry> menuTable();
