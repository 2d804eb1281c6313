#pragma once

#include "core/common/language.h"
#include "core/common/texts.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

#include <vector>

class QAction;
class QMainWindow;
class QMenu;

// A command of the window: the object name of its action, its menu text
// (null for a command that has keys only), its status prompt (a part after
// a line break is the tool tip; null for none) and its keys.
struct Command {
    QString name;
    Bilingual text;
    Bilingual prompt;
    QList<QKeySequence> keys = {};
};

// One area of the main window and its commands. The area makes the QAction
// of each command with its texts, keys and status prompt, puts it into its
// popup where it belongs and connects it straight to its own handler; the
// window only arranges the popups, the toolbar and the docks. The actions
// live on the window, so that their keys act there whether or not a menu
// shows them.
class CommandArea : public QObject {
    Q_OBJECT
  public:
    explicit CommandArea(QMainWindow* window);

    // Menu items and popups show their text in `language`, a command with
    // keys only its prompt. Status prompts and tool tips speak the system's
    // language, whatever the program's is.
    virtual void retranslate(Language language);

  protected:
    // Titles `menu`; before it opens, the area updates its actions.
    QMenu* popup(QMenu* menu, Bilingual title);
    // A popup within `parent`.
    QMenu* subPopup(QMenu* parent, Bilingual title);
    // A command's action, appended to `menu` unless it is null.
    QAction* add(QMenu* menu, const Command& command);
    // Sets the check marks and enabled states of the area's actions before
    // one of its popups opens.
    virtual void updateActions() {}

    QMainWindow* window() const { return m_window; }

  private:
    struct Texts {
        QAction* action;
        Bilingual text;
        Bilingual prompt;
    };

    QMainWindow* m_window;
    std::vector<Texts> m_texts;
    std::vector<std::pair<QMenu*, Bilingual>> m_titles;
};
