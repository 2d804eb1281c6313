#include "core/common/language.h"

#include <QLocale>

Language languageFromLocaleName(const QString& name) {
    if (name.isEmpty() || name.contains("English"))
        return Language::English;
    return name.contains("German") ? Language::German : Language::English;
}

Language userLocaleLanguage() {
    // Locale names here (de_DE) do not spell out the language; its English
    // name does, and the rule for names is applied to that.
    return languageFromLocaleName(QLocale::languageToString(QLocale::system().language()));
}

Language systemUiLanguage() {
    const QStringList languages = QLocale::system().uiLanguages();
    return !languages.isEmpty() && languages.first().startsWith("de") ? Language::German
                                                                      : Language::English;
}
