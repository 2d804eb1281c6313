/*
 * Builds the Setup popup from the tables of choices and keeps its check marks in line with the
 * settings. A fixed choice becomes a checkable action whose trigger stores the value and emits
 * settingChosen(), while its check rule is kept in a list that updateActions() runs through. The
 * serial ports found on the machine are handled apart: their items are deleted and built anew
 * whenever the port menu is about to open, so they never enter that list. The server item runs a
 * modal dialog and reports only an accepted one.
 */
#include "gui/app/setupcommands.h"

#include "gui/common/widgetprompts.h"
#include "gui/results/serverdialog.h"

#include <QAction>
#include <QFile>
#include <QMainWindow>
#include <QMenu>

namespace {

// The status prompt of a serial port present on the machine.
constexpr Bilingual presentPortPrompt{"Serielle Schnittstelle %1", "Serial port %1"};

// A choice's item, named by its setting and the value as the settings file
// writes it: "portCOM1", "baud9600", "format2", "axes4", "languageD".
Command itemOf(const PortChoice& c) {
    // The menu text is the same in both languages, so it fills both places of the bilingual pair.
    return {"port" + QString(c.name), {c.menuText, c.menuText}, c.prompt};
}
Command itemOf(const BaudChoice& c) {
    return {"baud" + QString::number(c.rate), {c.menuText, c.menuText}, c.prompt};
}
Command itemOf(const FormatChoice& c) {
    return {"format" + QString::number(int(c.format)), c.menuText, c.prompt};
}
Command itemOf(const AxesChoice& c) {
    return {"axes" + QString::number(c.count), {c.menuText, c.menuText}, c.prompt};
}
// The language items have no status prompt.
Command itemOf(const LanguageChoice& c) {
    // The language's value is itself a character code, so the cast yields the letter that ends the
    // name.
    return {QStringLiteral("language") + QLatin1Char(char(c.language)), c.menuText, {}};
}

} // namespace

SetupCommands::SetupCommands(QMainWindow* window, QMenu* menu, Settings& settings, PortLister ports,
                             DialogPrompts& prompts, const ResultsStation& station)
    : CommandArea(window), m_settings(settings), m_listPorts(std::move(ports)), m_prompts(prompts),
      m_station(station) {
    QMenu* setup = popup(menu, {"&Einstellungen", "&Setup"});
    QMenu* portMenu = subPopup(setup, {"Schnittstelle &COM", "&COM port"});
    addChoices(portMenu, portChoices());
    // Listing the ports at each opening lets a device plugged in or removed meanwhile show up
    // correctly.
    connect(portMenu, &QMenu::aboutToShow, this, [this, portMenu] { fillPresentPorts(portMenu); });
    addChoices(subPopup(setup, {"&Baudrate", "&Baud rate"}), baudChoices());
    addChoices(subPopup(setup, {"Datei&format", "&File format"}), formatChoices());
    addChoices(subPopup(setup, {"&Achsen", "&No. of axes"}), axesChoices());
    addChoices(subPopup(setup, {"&Sprache", "&Language"}), languageChoices());
    setup->addSeparator();
    QAction* server = add(setup, {"resultsServer",
                                  {"&Ergebnis-Server...", "&Results server..."},
                                  {"Die Adresse des Servers, auf den jedes Teil kopiert wird.",
                                   "The address of the server every part is copied to."}});
    connect(server, &QAction::triggered, this, &SetupCommands::chooseServer);
}

void SetupCommands::chooseServer() {
    // The dialog takes the language as it is at this moment; it is modal and gone when this method
    // returns.
    ServerDialog dialog(m_station, m_settings.language, window());
    if (m_prompts.execDialog(dialog) == QDialog::Accepted)
        emit serverChosen();
}

template <typename Choice>
void SetupCommands::addChoices(QMenu* menu, std::span<const Choice> choices) {
    for (const Choice& c : choices) {
        QAction* action = add(menu, itemOf(c));
        action->setCheckable(true);
        // Both lambdas keep a reference to the element behind the span, not to a copy, so the
        // array of choices must outlive this object.
        connect(action, &QAction::triggered, this,
                [this, &c] { emit settingChosen(choose(m_settings, c)); });
        m_checks.emplace_back(action, [this, &c] { return isChosen(m_settings, c); });
    }
}

void SetupCommands::updateActions() {
    // setChecked() does not emit triggered(), so refreshing the marks never stores a setting or
    // emits settingChosen().
    for (const auto& [action, chosen] : m_checks)
        action->setChecked(chosen());
}

// Below COM1 to COM8: the serial ports present now, each by its device path
// and description, stored by its path when chosen. Their actions last as
// long as the popup's listing.
void SetupCommands::fillPresentPorts(QMenu* menu) {
    // actions() returns a list of its own, so deleting while looping is sound, and a deleted
    // action leaves its menu by itself. The property tells these items from the fixed COM1 to
    // COM8.
    for (QAction* action : menu->actions())
        if (action->property("presentPort").toBool())
            delete action;
    const QList<PresentPort> present = m_listPorts();
    // Worked out before anything is added, because a missing configured port needs the separator
    // and an item even when no port is present.
    const bool configuredAbsent = portAbsent(m_settings.portName(), present);
    if (present.isEmpty() && !configuredAbsent)
        return;
    // The separator carries the mark too; without it, one more line would pile up at each opening.
    menu->addSeparator()->setProperty("presentPort", true);
    if (configuredAbsent)
        addAbsentPortItem(menu);
    for (const PresentPort& port : present) {
        const QString described =
            port.description.isEmpty() ? port.device : port.device + "  " + port.description;
        // A single ampersand would be taken as the mark of a shortcut letter, so it is doubled.
        // The replacement works on a copy.
        QAction* action = menu->addAction(QString(described).replace('&', "&&"));
        action->setObjectName("presentPort");
        action->setProperty("presentPort", true);
        const QString named =
            port.description.isEmpty() ? port.device : port.device + " (" + port.description + ")";
        action->setStatusTip(presentPortPrompt.in(systemUiLanguage()).arg(named));
        // The setting holds bytes, so the path is encoded once, for the comparison and for
        // storing. The lambda copies the bytes, as the list of ports ends with this method.
        const QByteArray device = QFile::encodeName(port.device);
        action->setCheckable(true);
        // Set directly here, since these actions have no rule in m_checks, where their pointers
        // would dangle after the next listing.
        action->setChecked(m_settings.portName() == device);
        connect(action, &QAction::triggered, this,
                [this, device] { emit settingChosen(choosePort(m_settings, device)); });
    }
}

// Shows the configured port although it is missing, checked and marked so;
// it cannot be chosen.
void SetupCommands::addAbsentPortItem(QMenu* menu) {
    const QString name = QFile::decodeName(m_settings.portName());
    // The ampersands are doubled after the name is filled in, so that those in the name are
    // covered as well.
    QAction* action =
        menu->addAction(Text::portNotPresent.in(m_settings.language).arg(name).replace('&', "&&"));
    // Marked like the present ports, so that the next listing removes it once the port is back or
    // another is chosen.
    action->setProperty("presentPort", true);
    action->setCheckable(true);
    action->setChecked(true);
    action->setEnabled(false);
}
