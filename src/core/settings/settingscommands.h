#pragma once

#include "core/settings/settingchoices.h"
#include "core/settings/settings.h"

// The items of the Setup menu: each stores the value of its choice in the
// settings and carries a check mark while that value is in force.

// What a chosen item asks of the rest of the program.
struct SettingChange {
    bool reopenPort = false; // another port or baud rate: open the line anew
    bool axes = false;       // a number of axes was chosen, changed or not
    bool language = false;   // a language was chosen, changed or not
};

// Stores the port `name`: a new one asks for a reopen, the one set already does not.
SettingChange choosePort(Settings& settings, const QByteArray& name);

// Stores the value of a choice.
SettingChange choose(Settings& settings, const PortChoice& choice);
SettingChange choose(Settings& settings, const BaudChoice& choice);
SettingChange choose(Settings& settings, const FormatChoice& choice);
SettingChange choose(Settings& settings, const AxesChoice& choice);
SettingChange choose(Settings& settings, const LanguageChoice& choice);

// Whether a choice's item carries the check mark: its value is in force. A
// value that no item carries (COM12, 14400 baud) leaves every item of its
// group unchecked.
bool isChosen(const Settings& settings, const PortChoice& choice);
bool isChosen(const Settings& settings, const BaudChoice& choice);
bool isChosen(const Settings& settings, const FormatChoice& choice);
bool isChosen(const Settings& settings, const AxesChoice& choice);
bool isChosen(const Settings& settings, const LanguageChoice& choice);
