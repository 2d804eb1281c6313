#pragma once

#include "core/common/language.h"
#include "core/common/texts.h"

#include <QObject>

#include <map>

// The status prompt of a command: a choice of the Setup menu has its own
// with the choice, any other comes from the string table.
Bilingual commandPrompt(int id);

class QAction;
class QWidget;

// One QAction per command id, made once from the menu table and the key
// table: the menus, the toolbar, the keys and the readout bar's buttons all
// use these. Every action lives on the main window, so its keys act there
// whether or not a menu shows it.
class CommandActions : public QObject {
    Q_OBJECT
  public:
    explicit CommandActions(QWidget* window);

    // The action of a command id; null for an id that has none.
    QAction* action(int id) const;
    // Menu items take their menu text, key-only commands their status prompt.
    void retranslate(Language language);

  signals:
    // An action was triggered: its command id.
    void triggered(int id);

  private:
    QAction* make(int id);

    QWidget* m_window;
    std::map<int, QAction*> m_actions;
};
