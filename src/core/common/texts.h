#pragma once

#include "core/common/language.h"

#include <QString>

// A text in its German and its English version.
struct Bilingual {
    const char* german;
    const char* english;

    QString in(Language language) const {
        return QString::fromUtf8(language == German ? german : english);
    }
};

// The status-bar prompt of a command or control, in both languages; null
// texts when it has none. A part after a line break is the tool tip.
Bilingual statusPrompt(int id);
