#pragma once

#include "core/settings/settings.h"

// The settings a test starts from unless it is about one of them.
inline SettingsValues plainSettings(int axisCount = 2) {
    return {axisCount, 9600, "COM1", OutputFormat::TextDecimalPoint, Language::English, {}};
}
