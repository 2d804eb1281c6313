#pragma once

#include "core/common/texts.h"
#include "core/settings/settings.h"

#include <QtGlobal>

#include <span>

// The values the Setup menu and the setup dialog offer, each with its
// texts and its status prompt; the settings file's ranges follow from them.
// Adding a choice means adding one row here.

struct PortChoice {
    const char* name;
    const char* menuText;
    Bilingual prompt;
};

struct BaudChoice {
    qint32 rate;
    const char* menuText;
    const char* setupText;
    Bilingual prompt;
};

struct FormatChoice {
    OutputFormat format;
    Bilingual menuText;
    Bilingual setupText;
    Bilingual prompt;
};

struct AxesChoice {
    int count;
    const char* menuText;
    Bilingual prompt;
};

struct LanguageChoice {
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
