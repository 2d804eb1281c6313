/*
 * Turns the command ids of the settings menus into stored settings and back into check marks.
 * Constant tables pair each id with its value, and both directions search the same tables, so a
 * new choice needs an entry there. Port and baud changes also raise a request to reopen the port,
 * the axis count rebuilds the readout and the list, and the language swaps menu bar, locale and
 * captions.
 */
#include "core/common/commandids.h"
#include "core/common/texts.h"
#include "gui/app/mainframe.h"
#include "gui/readout/readoutbar.h"

#include <QAction>

#include <algorithm>
#include <clocale>
#include <iterator>

namespace {

// The value each item of the Settings popup stands for.
template <typename T> struct Item {
    int id;
    T value;
};

// The names are compared with the stored port name by content, so they must be spelled exactly as
// the setting holds them.
constexpr Item<const char*> portItems[] = {
    {Cmd::Port1, "COM1"}, {Cmd::Port2, "COM2"}, {Cmd::Port3, "COM3"}, {Cmd::Port4, "COM4"},
    {Cmd::Port5, "COM5"}, {Cmd::Port6, "COM6"}, {Cmd::Port7, "COM7"}, {Cmd::Port8, "COM8"},
};

constexpr Item<qint32> baudItems[] = {
    {Cmd::Baud1200, 1200},   {Cmd::Baud2400, 2400},     {Cmd::Baud4800, 4800},
    {Cmd::Baud9600, 9600},   {Cmd::Baud19200, 19200},   {Cmd::Baud38400, 38400},
    {Cmd::Baud57600, 57600}, {Cmd::Baud115200, 115200},
};

// The values are enumerators held as int, which lets this table share its item type with the axes
// table.
constexpr Item<int> formatItems[] = {
    {Cmd::FormatDecimalPoint, TextDecimalPoint},
    {Cmd::FormatDecimalComma, TextDecimalComma},
    {Cmd::FormatExcelCsv, ExcelCsv},
};

constexpr Item<int> axesItems[] = {
    {Cmd::Axes1, 1}, {Cmd::Axes2, 2}, {Cmd::Axes3, 3}, {Cmd::Axes4, 4}};

constexpr Item<Language> languageItems[] = {
    {Cmd::LanguageEnglish, English},
    {Cmd::LanguageGerman, German},
};

// The item with the given id, or null.
template <typename T, size_t N> const Item<T>* itemFor(const Item<T> (&items)[N], int id) {
    // A linear search is enough for tables this short; with a duplicate id the first entry would
    // win.
    const auto* it = std::find_if(std::begin(items), std::end(items),
                                  [id](const Item<T>& item) { return item.id == id; });
    return it == std::end(items) ? nullptr : it;
}

// Makes the action checkable first, because Qt ignores setChecked() on an action that is not.
void setCheck(QAction* action, bool checked) {
    action->setCheckable(true);
    action->setChecked(checked);
}

} // namespace

void CMainFrame::OnPortCommand(int command) {
    const Item<const char*>* item = itemFor(portItems, command);
    if (!item)
        return;
    // The old name is copied before it is overwritten, so that choosing the port already set does
    // not reopen it.
    const QByteArray previous = m_settings.portName();
    m_settings.setPortName(item->value); // stored before the request is raised
    if (previous != item->value)
        m_acq.reopenRequested = true;
}

void CMainFrame::OnBaudCommand(int command) {
    const Item<qint32>* item = itemFor(baudItems, command);
    if (!item)
        return;
    // The exchange stores the new rate and hands back the old one in one step. With 9600 set,
    // choosing 9600 returns 9600 and raises nothing; choosing 19200 returns 9600 and requests a
    // reopen.
    if (m_settings.baudRate.exchange(item->value) != item->value)
        m_acq.reopenRequested = true;
}

void CMainFrame::OnFormatCommand(int command) {
    if (const Item<int>* item = itemFor(formatItems, command))
        m_settings.outputFormat = item->value;
}

void CMainFrame::OnAxesCommand(int command) {
    const Item<int>* item = itemFor(axesItems, command);
    if (!item)
        return;
    // Stored ahead of the two calls below, so that they run with the new count in the settings.
    m_settings.axisCount = item->value;
    // Rebuilt even when the count is unchanged.
    SetReadoutState(true);
    DrawPointList();
}

void CMainFrame::OnLanguageCommand(int command) {
    if (const Item<Language>* item = itemFor(languageItems, command)) {
        m_settings.language = item->value;
        ApplyLanguage();
    }
}

// A value that no item carries (COM12, 14400 baud) leaves every item of its group unchecked.
void CMainFrame::UpdateSettingsCommandUI(QAction* action, int id) {
    // The first table that holds the id decides, so an id must not occur in two tables. An id
    // found in none leaves the action untouched.
    if (const auto* item = itemFor(portItems, id))
        setCheck(action, m_settings.portName() == item->value);
    else if (const auto* item = itemFor(baudItems, id))
        setCheck(action, m_settings.baudRate == item->value);
    else if (const auto* item = itemFor(formatItems, id))
        setCheck(action, m_settings.outputFormat == item->value);
    else if (const auto* item = itemFor(axesItems, id))
        setCheck(action, m_settings.axisCount == item->value);
    else if (const auto* item = itemFor(languageItems, id))
        setCheck(action, m_settings.language == item->value);
}

void CMainFrame::ApplyLanguage() {
    QMenuBar* target = m_settings.language == German ? m_germanMenu : m_englishMenu;
    // Menu bar, locale and captions change together, and only when the wanted bar is not yet
    // installed. Calling this again with the same language is therefore cheap.
    if (target != m_installedMenu) {
        InstallMenuBar(target);
        setProcessLocale(m_settings.language);
        m_readoutBar->setCaptions(m_settings.language);
    }
    // Has to come after setProcessLocale(), so that it has the last word on the number format.
    std::setlocale(LC_NUMERIC, "C"); // numbers always with a decimal point
    update();
}
