#pragma once

#include "app/texts.h"

#include <span>

// The menu bar as a table: popups open and close around their items. Both
// languages share the structure and the command ids; only the texts differ.
struct MenuEntry {
    enum Kind { Popup, EndPopup, Item, Separator };
    Kind kind;
    int id;
    Bilingual text;
};

std::span<const MenuEntry> menuTable();

// The status-bar prompt of a command, in both languages; null texts when it has none.
// A part after a line break is the tool tip.
Bilingual statusPrompt(int id);
