#pragma once

#include "gui/common/widgetprompts.h"
#include "scriptedprompts.h"

#include <QStringList>

#include <functional>

// The scripted prompts of a window: questions and file dialogs go to the
// script, modal dialogs to `onDialog` (without one they are rejected).
class ScriptedDialogs : public DialogPrompts {
  public:
    explicit ScriptedDialogs(ScriptedPrompts& script) : m_script(script) {}

    std::function<int(QDialog&)> onDialog;
    QStringList dialogs; // class names of the modal dialogs run

    Answer message(const QString& text, const QString& caption, Buttons buttons,
                   Icon icon) override {
        return m_script.message(text, caption, buttons, icon);
    }
    QString openFileName(const QString& title, const QString& filter,
                         const QString& initialName) override {
        return m_script.openFileName(title, filter, initialName);
    }
    QString saveFileName(const QString& title, const QString& filter,
                         const QString& initialPath) override {
        return m_script.saveFileName(title, filter, initialPath);
    }
    int execDialog(QDialog& dialog) override;

  private:
    ScriptedPrompts& m_script;
};
