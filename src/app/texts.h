#pragma once

#include "settings/settings.h"

#include <QString>

// A text in its German and its English version.
struct Bilingual {
    const char* german;
    const char* english;

    QString in(Language language) const {
        return QString::fromUtf8(language == German ? german : english);
    }
};

// The language of the operating system's user interface: it chooses the
// status-bar prompts, whatever the program's own language is.
Language systemUiLanguage();

// The language settled from the user's locale at start-up.
Language userLocaleLanguage();

// The process locale: the language's, with numbers always using a decimal point.
void setProcessLocale(Language language);
