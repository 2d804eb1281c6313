/*
 * Each prompt first runs duringPrompt, then records what it was asked, and only then looks for an
 * answer, so the hook can still supply the answer to the prompt that is up. Answers are taken from
 * the front of their list and removed, so each serves one prompt.
 */
#include "scriptedprompts.h"

#include <QDialog>

UserPrompts::Answer ScriptedPrompts::message(QWidget*, const QString& text,
                                             const QString& caption, Buttons buttons, Icon icon) {
    if (duringPrompt)
        duringPrompt();
    messages.append({text, caption, buttons, icon});
    if (!answers.isEmpty())
        return answers.takeFirst();
    // The fallback is No for YesNo alone; every other set of buttons gets Ok.
    return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
}

QString ScriptedPrompts::openFileName(QWidget*, const QString& title, const QString& filter,
                                      const QString& initialName) {
    if (duringPrompt)
        duringPrompt();
    openDialogs.append({title, filter, initialName});
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
}

QString ScriptedPrompts::saveFileName(QWidget*, const QString& title, const QString& filter,
                                      const QString& initialPath) {
    if (duringPrompt)
        duringPrompt();
    saveDialogs.append({title, filter, initialPath});
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

int ScriptedPrompts::execDialog(QDialog& dialog) {
    if (duringPrompt)
        duringPrompt();
    dialogs.append(dialog.metaObject()->className());
    return onDialog ? onDialog(dialog) : int(QDialog::Rejected);
}
