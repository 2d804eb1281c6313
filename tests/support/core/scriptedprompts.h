#pragma once

#include "core/common/userprompts.h"

#include <QList>
#include <QStringList>

#include <functional>

// Answers message boxes and file dialogs from a script and records what was
// asked. With the script used up, a message gets OK or No and a file dialog
// is cancelled.
class ScriptedPrompts : public UserPrompts {
  public:
    struct Message {
        QString text;
        QString caption;
        Buttons buttons;
        Icon icon;
    };
    struct FileDialog {
        QString title;
        QString filter;
        QString initial;
    };

    QList<Answer> answers;   // for message boxes, in order
    QStringList openAnswers; // for open dialogs; "" cancels
    QStringList saveAnswers; // for save dialogs; "" cancels
    // Runs while any prompt is up, as queued calls do in a modal loop.
    std::function<void()> duringPrompt;

    QList<Message> messages;
    QList<FileDialog> openDialogs;
    QList<FileDialog> saveDialogs;

    Answer message(const QString& text, const QString& caption, Buttons buttons,
                   Icon icon) override;
    QString openFileName(const QString& title, const QString& filter,
                         const QString& initialName) override;
    QString saveFileName(const QString& title, const QString& filter,
                         const QString& initialPath) override;
};
