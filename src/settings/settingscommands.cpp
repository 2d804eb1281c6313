/*
 * Brings the menu bar, process locale and readout captions in line with the language setting; the
 * other commands do nothing.
 */
#include "app/mainframe.h"
#include "app/texts.h"
#include "readout/readoutbar.h"

#include <clocale>

// Settings commands; placeholders until they land.
void CMainFrame::OnPortCommand(int) {}
void CMainFrame::OnBaudCommand(int) {}
void CMainFrame::OnFormatCommand(int) {}
void CMainFrame::OnAxesCommand(int) {}
void CMainFrame::OnLanguageCommand(int) {}
void CMainFrame::UpdateSettingsCommandUI(QAction*, int) {}

void CMainFrame::ApplyLanguage() {
    QMenuBar* target = m_settings.language == German ? m_germanMenu : m_englishMenu;
    // The installed menu tells which language is active, so an unchanged language skips the
    // switch.
    if (target != m_installedMenu) {
        InstallMenuBar(target);
        setProcessLocale(m_settings.language);
        m_readoutBar->setCaptions(m_settings.language);
    }
    // Must follow setProcessLocale() to have the last word on number formatting.
    std::setlocale(LC_NUMERIC, "C"); // numbers always with a decimal point
    update();
}
