#pragma once

#include <QString>

// The program's two languages, stored in the settings as one character.
enum class Language : char { English = 'E', German = 'D' };

// The language of a locale name that spells out the language: German only
// for a name that holds "German" and not "English".
Language languageFromLocaleName(const QString& name);

// The language settled from the user's locale at start-up.
Language userLocaleLanguage();

// The language of the operating system's user interface: it chooses the
// status-bar prompts, whatever the program's own language is.
Language systemUiLanguage();
