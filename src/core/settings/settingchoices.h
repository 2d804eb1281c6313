#pragma once

#include "core/common/texts.h"
#include "core/settings/settings.h"

#include <QtGlobal>

#include <span>

// The values the Setup menu and the setup dialog offer, each with its
// command id and its texts; the settings file's ranges follow from them.
// Adding a choice means adding one row here.

struct PortChoice {
    int command;
    const char* name;
    const char* menuText;
    Bilingual prompt;
};

struct BaudChoice {
    int command;
    qint32 rate;
    const char* menuText;
    const char* setupText;
    Bilingual prompt;
};

struct FormatChoice {
    int command;
    OutputFormat format;
    Bilingual menuText;
    Bilingual setupText;
    Bilingual prompt;
};

struct AxesChoice {
    int command;
    int count;
    const char* menuText;
    Bilingual prompt;
};

struct LanguageChoice {
    int command;
    Language language;
    Bilingual menuText;
};

std::span<const PortChoice> portChoices();
// In ascending order: the first and the last are the range a settings file may hold.
std::span<const BaudChoice> baudChoices();
// In the order of their values, from 0.
std::span<const FormatChoice> formatChoices();
// 1 to 4 in order.
std::span<const AxesChoice> axesChoices();
std::span<const LanguageChoice> languageChoices();

// The choice with the given command id, or null.
template <typename Choice> const Choice* findChoice(std::span<const Choice> choices, int command) {
    for (const Choice& c : choices)
        if (c.command == command)
            return &c;
    return nullptr;
}

// The status-bar prompt of a choice's command; null texts for any other id.
Bilingual choicePrompt(int command);
