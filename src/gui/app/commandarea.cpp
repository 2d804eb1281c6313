/*
 * Makes the actions and popups of an area and remembers them with their texts, so that
 * retranslate() can set these again in another language. Until retranslate() first runs, the
 * actions from add() and the popups from subPopup() have no text.
 */
#include "gui/app/commandarea.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

CommandArea::CommandArea(QMainWindow* window) : QObject(window), m_window(window) {}

QMenu* CommandArea::popup(QMenu* menu, Bilingual title) {
    m_titles.emplace_back(menu, title);
    connect(menu, &QMenu::aboutToShow, this, &CommandArea::updateActions);
    return menu;
}

QMenu* CommandArea::subPopup(QMenu* parent, Bilingual title) {
    return popup(parent->addMenu(QString()), title);
}

QAction* CommandArea::add(QMenu* menu, const Command& command) {
    auto* action = new QAction(m_window);
    action->setObjectName(command.name);
    if (command.prompt.english) {
        const QString prompt = command.prompt.in(systemUiLanguage());
        // For the prompt "Show the plot.\nPlot" the status tip is "Show the plot." and the tool
        // tip "Plot".
        action->setStatusTip(prompt.section('\n', 0, 0));
        // The part after a line break is the tool tip; without one, the prompt itself.
        action->setToolTip(prompt.section('\n', prompt.contains('\n') ? 1 : 0));
    }
    action->setShortcuts(command.keys);
    action->setShortcutContext(Qt::WindowShortcut);
    m_window->addAction(action);
    if (menu)
        menu->addAction(action);
    m_texts.push_back({action, command.text, command.prompt});
    return action;
}

void CommandArea::retranslate(Language language) {
    for (const auto& [menu, title] : m_titles)
        menu->setTitle(title.in(language));
    // A command with neither menu text nor prompt is left as it is.
    for (const Texts& t : m_texts) {
        if (t.text.english)
            t.action->setText(t.text.in(language));
        else if (t.prompt.english)
            t.action->setText(t.prompt.in(language).section('\n', 0, 0));
    }
}
