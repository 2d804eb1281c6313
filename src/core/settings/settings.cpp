/*
 * Copies the settings to and from a plain SettingsValues, field by field; the port goes through
 * its lock, but the six values are not exchanged as one step.
 */
#include "core/settings/settings.h"

SettingsValues Settings::values() const {
    SettingsValues v;
    v.axisCount = axisCount;
    v.baudRate = baudRate;
    v.portName = portName();
    v.outputFormat = outputFormat;
    v.language = language;
    v.lastFile = lastFile;
    return v;
}

void Settings::assign(const SettingsValues& v) {
    axisCount = v.axisCount;
    baudRate = qint32(v.baudRate);
    setPortName(v.portName);
    outputFormat = v.outputFormat;
    language = v.language;
    lastFile = v.lastFile;
}
