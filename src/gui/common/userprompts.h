#pragma once

#include <QString>

class QDialog;
class QWidget;

// Every message box, file dialog and modal dialog of the program goes
// through this interface, so that tests can answer them from a script.
class UserPrompts {
public:
    enum class Buttons { Ok, YesNo };
    enum class Icon { Information, Warning, Error, Question };
    enum class Answer { Ok, Yes, No };

    virtual ~UserPrompts() = default;

    virtual Answer message(QWidget* owner, const QString& text, const QString& caption,
                           Buttons buttons, Icon icon) = 0;

    // The chosen file's full path, or an empty text when the dialog was cancelled.
    // `filter` is in Qt's notation ("Name (*.txt);;Other (*.csv)").
    virtual QString openFileName(QWidget* owner, const QString& title, const QString& filter,
                                 const QString& initialName) = 0;
    virtual QString saveFileName(QWidget* owner, const QString& title, const QString& filter,
                                 const QString& initialPath) = 0;

    // Runs a modal dialog and returns its result (QDialog::Accepted or Rejected).
    virtual int execDialog(QDialog& dialog) = 0;
};

// The real dialogs.
class WidgetPrompts : public UserPrompts {
public:
    Answer message(QWidget* owner, const QString& text, const QString& caption, Buttons buttons,
                   Icon icon) override;
    QString openFileName(QWidget* owner, const QString& title, const QString& filter,
                         const QString& initialName) override;
    QString saveFileName(QWidget* owner, const QString& title, const QString& filter,
                         const QString& initialPath) override;
    int execDialog(QDialog& dialog) override;
};
