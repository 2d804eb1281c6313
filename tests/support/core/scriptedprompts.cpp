/*
 * Each call runs duringPrompt if it is set, records what was asked, then takes the next answer
 * from the front of its queue. The three kinds of prompt have separate queues.
 */
#include "scriptedprompts.h"

UserPrompts::Answer ScriptedPrompts::message(const QString& text, const QString& caption,
                                             Buttons buttons, Icon icon) {
    // The hook runs before the record is made, so a message raised inside it is listed first and
    // takes the earlier answer.
    if (duringPrompt)
        duringPrompt();
    messages.append({text, caption, buttons, icon});
    if (!answers.isEmpty())
        return answers.takeFirst();
    return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
}

QString ScriptedPrompts::openFileName(const QString& title, const QString& filter,
                                      const QString& initialName) {
    if (duringPrompt)
        duringPrompt();
    openDialogs.append({title, filter, initialName});
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
}

QString ScriptedPrompts::saveFileName(const QString& title, const QString& filter,
                                      const QString& initialPath) {
    if (duringPrompt)
        duringPrompt();
    saveDialogs.append({title, filter, initialPath});
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}
