#pragma once

#include "gui/common/userprompts.h"

#include <QList>
#include <QStringList>

#include <functional>

// Answers message boxes and dialogs from a script and records what was asked.
// With the script used up, a message gets OK or No, a file dialog is cancelled
// and a modal dialog is rejected.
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

    QList<Answer> answers;          // for message boxes, in order
    QStringList openAnswers;        // for open dialogs; "" cancels
    QStringList saveAnswers;        // for save dialogs; "" cancels
    std::function<int(QDialog&)> onDialog; // runs a modal dialog; default rejects
    // Runs while any prompt is up, as queued calls do in a modal loop.
    std::function<void()> duringPrompt;

    QList<Message> messages;
    QList<FileDialog> openDialogs;
    QList<FileDialog> saveDialogs;
    QStringList dialogs;            // class names of the modal dialogs run

    Answer message(QWidget* owner, const QString& text, const QString& caption, Buttons buttons,
                   Icon icon) override;
    QString openFileName(QWidget* owner, const QString& title, const QString& filter,
                         const QString& initialName) override;
    QString saveFileName(QWidget* owner, const QString& title, const QString& filter,
                         const QString& initialPath) override;
    int execDialog(QDialog& dialog) override;
};
