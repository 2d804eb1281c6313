/*
 * Turns the menu and key tables into one shared set of actions. The constructor sends both tables
 * through make(), which keeps each action in m_actions, and a trigger leaves as the signal
 * triggered(id). The actions have no text until retranslate() has run.
 */
#include "gui/app/commandactions.h"

#include "core/common/commandids.h"
#include "core/settings/settingchoices.h"
#include "core/settings/settingscommands.h"
#include "gui/app/accelerators.h"
#include "gui/app/menutable.h"

#include <QAction>
#include <QWidget>

Bilingual commandPrompt(int id) {
    const Bilingual choice = choicePrompt(id);
    return choice.english ? choice : statusPrompt(id);
}

CommandActions::CommandActions(QWidget* window) : QObject(window), m_window(window) {
    for (const MenuEntry& e : menuTable())
        if (e.kind == MenuEntry::Item)
            make(e.id);
    for (const Accelerator& a : acceleratorTable()) {
        QAction* action = make(a.command);
        // setShortcuts() replaces the whole list, so the new key is appended to those already
        // there.
        action->setShortcuts(action->shortcuts() << QKeySequence(a.key));
    }
}

QAction* CommandActions::make(int id) {
    // An id met again keeps its first action; a second one would split its keys and check state.
    if (QAction* known = action(id))
        return known;
    auto* action = new QAction(m_window);
    action->setData(id);
    // The status bar speaks the system's language, whatever the program's is.
    action->setStatusTip(commandPrompt(id).in(systemUiLanguage()).section('\n', 0, 0));
    // The fit commands are tested as a range of ids, so an id placed between these two becomes
    // checkable too.
    action->setCheckable(id == Cmd::ViewToolbar || id == Cmd::ViewStatusBar ||
                         id == Cmd::ViewPlot || id == Cmd::ViewLargeReadout ||
                         id == Cmd::ViewFeatures ||
                         (id >= Cmd::FitLeastSquares && id <= Cmd::FitMinimumCircumscribed) ||
                         choicePrompt(id).english);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, id] { emit triggered(id); });
    m_window->addAction(action);
    m_actions.emplace(id, action);
    return action;
}

QAction* CommandActions::action(int id) const {
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

void CommandActions::retranslate(Language language) {
    // Each action first gets the first line of its prompt; the menu pass below then overwrites the
    // menu items, so the order matters.
    for (const auto& [id, action] : m_actions)
        action->setText(commandPrompt(id).in(language).section('\n', 0, 0));
    for (const MenuEntry& e : menuTable())
        if (e.kind == MenuEntry::Item)
            action(e.id)->setText(e.text.in(language));
}
