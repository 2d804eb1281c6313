#include "core/common/language.h"

#include <QLocale>

#include <clocale>

Language languageFromLocaleName(const QString& name) {
    if (name.isEmpty() || name.contains("English"))
        return English;
    return name.contains("German") ? German : English;
}

Language userLocaleLanguage() {
    std::setlocale(LC_ALL, "");
    // Locale names here (de_DE) do not spell out the language; its English
    // name does, and the rule for names is applied to that.
    return languageFromLocaleName(QLocale::languageToString(QLocale::system().language()));
}

Language systemUiLanguage() {
    const QStringList languages = QLocale::system().uiLanguages();
    return !languages.isEmpty() && languages.first().startsWith("de") ? German : English;
}

void setProcessLocale(Language language) {
    const char* const names[] = {language == German ? "de_DE.UTF-8" : "en_US.UTF-8",
                                 language == German ? "de_DE" : "en_US", "C.UTF-8"};
    for (const char* name : names)
        if (std::setlocale(LC_ALL, name))
            break;
    std::setlocale(LC_NUMERIC, "C");
}
