#pragma once

#include <QString>

// The questions the program asks the operator: message boxes and the file
// dialogs. The windows answer them with the real dialogs; tests answer them
// from a script.
class UserPrompts {
  public:
    // Yes/No questions must be answered; a Yes/No/Cancel question answers
    // Cancel to Escape and the close button. A YesNoEscapeNo question is
    // one whose No undoes what was just done: No is its default button, and
    // Escape and the close button answer No.
    enum class Buttons { Ok, YesNo, YesNoCancel, YesNoEscapeNo };
    enum class Icon { Information, Warning, Error, Question };
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~UserPrompts() = default;

    virtual Answer message(const QString& text, const QString& caption, Buttons buttons,
                           Icon icon) = 0;

    // The chosen file's full path, or an empty text when the dialog was cancelled.
    // `filter` is in Qt's notation ("Name (*.txt);;Other (*.csv)").
    virtual QString openFileName(const QString& title, const QString& filter,
                                 const QString& initialName) = 0;
    virtual QString saveFileName(const QString& title, const QString& filter,
                                 const QString& initialPath) = 0;
};
