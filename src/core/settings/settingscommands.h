#pragma once

#include "core/settings/settings.h"

#include <optional>

// The items of the Setup menu: each stores its value in the settings and
// carries a check mark while that value is in force.

// What a chosen item asks of the rest of the program.
struct SettingChange {
    bool reopenPort = false; // another port or baud rate: open the line anew
    bool axes = false;       // a number of axes was chosen, changed or not
    bool language = false;   // a language was chosen, changed or not
};

// Stores the port `name`: a new one asks for a reopen, the one set already does not.
SettingChange choosePort(Settings& settings, const QByteArray& name);

// Stores the value of the item `command`; nothing for an id that is no Setup item.
std::optional<SettingChange> runSettingsCommand(Settings& settings, int command);

// Whether the item `command` carries a check mark; nothing for an id that is
// no Setup item. A value that no item carries (COM12, 14400 baud) leaves
// every item of its group unchecked.
std::optional<bool> settingsCommandChecked(const Settings& settings, int command);
