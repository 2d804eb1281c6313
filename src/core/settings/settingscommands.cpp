/*
 * Stores a chosen menu value in the settings and reports what must follow from it. The choose()
 * overloads write the value, and the isChosen() overloads compare the same field with a choice to
 * place the check mark.
 */
#include "core/settings/settingscommands.h"

SettingChange choosePort(Settings& settings, const QByteArray& name) {
    const QByteArray previous = settings.portName();
    settings.setPortName(name); // stored before the reopen is requested
    return {.reopenPort = previous != name};
}

SettingChange choose(Settings& settings, const PortChoice& choice) {
    return choosePort(settings, choice.name);
}

SettingChange choose(Settings& settings, const BaudChoice& choice) {
    // The exchange stores the new rate and returns the old one in a single step: going from 9600
    // to 19200 asks for a reopen, choosing 19200 again does not.
    return {.reopenPort = settings.baudRate.exchange(choice.rate) != choice.rate};
}

SettingChange choose(Settings& settings, const FormatChoice& choice) {
    settings.outputFormat = choice.format;
    // All flags stay false: a new format asks nothing of the rest of the program.
    return {};
}

SettingChange choose(Settings& settings, const AxesChoice& choice) {
    settings.axisCount = choice.count;
    return {.axes = true};
}

SettingChange choose(Settings& settings, const LanguageChoice& choice) {
    settings.language = choice.language;
    return {.language = true};
}

bool isChosen(const Settings& settings, const PortChoice& choice) {
    return settings.portName() == choice.name;
}

bool isChosen(const Settings& settings, const BaudChoice& choice) {
    return settings.baudRate == choice.rate;
}

bool isChosen(const Settings& settings, const FormatChoice& choice) {
    return settings.outputFormat == choice.format;
}

bool isChosen(const Settings& settings, const AxesChoice& choice) {
    return settings.axisCount == choice.count;
}

bool isChosen(const Settings& settings, const LanguageChoice& choice) {
    return settings.language == choice.language;
}
