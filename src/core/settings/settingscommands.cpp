#include "core/settings/settingscommands.h"

#include "core/settings/settingchoices.h"

SettingChange choosePort(Settings& settings, const QByteArray& name) {
    const QByteArray previous = settings.portName();
    settings.setPortName(name); // stored before the reopen is requested
    return {.reopenPort = previous != name};
}

std::optional<SettingChange> runSettingsCommand(Settings& settings, int command) {
    SettingChange change;
    if (const auto* port = findChoice(portChoices(), command)) {
        change = choosePort(settings, port->name);
    } else if (const auto* baud = findChoice(baudChoices(), command)) {
        change.reopenPort = settings.baudRate.exchange(baud->rate) != baud->rate;
    } else if (const auto* format = findChoice(formatChoices(), command)) {
        settings.outputFormat = format->format;
    } else if (const auto* axes = findChoice(axesChoices(), command)) {
        settings.axisCount = axes->count;
        change.axes = true;
    } else if (const auto* language = findChoice(languageChoices(), command)) {
        settings.language = language->language;
        change.language = true;
    } else {
        return std::nullopt;
    }
    return change;
}

std::optional<bool> settingsCommandChecked(const Settings& settings, int command) {
    if (const auto* c = findChoice(portChoices(), command))
        return settings.portName() == c->name;
    if (const auto* c = findChoice(baudChoices(), command))
        return settings.baudRate == c->rate;
    if (const auto* c = findChoice(formatChoices(), command))
        return settings.outputFormat == c->format;
    if (const auto* c = findChoice(axesChoices(), command))
        return settings.axisCount == c->count;
    if (const auto* c = findChoice(languageChoices(), command))
        return settings.language == c->language;
    return std::nullopt;
}
