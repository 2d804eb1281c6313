/*
 * Loads the settings from the file in the start directory, or sets defaults that keep only the
 * language, and writes them back to the same path.
 */
#include "core/settings/settingsfile.h"
#include "gui/app/mainframe.h"

#include <QFile>

bool CMainFrame::LoadSettings() {
    SettingsValues start{0, 0, {}, 0, m_settings.language, {}};
    QFile file(settingsFilePath(m_startDir));
    std::optional<SettingsValues> read;
    if (file.open(QIODevice::ReadOnly))
        read = parseSettingsFile(file, start);
    // Empty both when the file cannot be opened and when parsing yields nothing.
    if (read) {
        m_settings.assign(*read);
    } else {
        SettingsValues defaults;
        defaults.language = m_settings.language; // settled from the user's locale
        m_settings.assign(defaults);
    }
    m_acq.reopenRequested = read.has_value();
    m_acq.portStatus = PortReady;
    return read.has_value();
}

bool CMainFrame::SaveSettings() {
    return writeSettingsFile(settingsFilePath(m_startDir), m_settings.values());
}
