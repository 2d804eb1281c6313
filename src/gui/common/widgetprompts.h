#pragma once

#include "core/common/userprompts.h"

class QDialog;
class QWidget;

// The prompts of the windows: the operator's questions and the modal
// dialogs, so that tests can answer both from a script.
class DialogPrompts : public UserPrompts {
  public:
    // Runs a modal dialog and returns its result (QDialog::Accepted or Rejected).
    virtual int execDialog(QDialog& dialog) = 0;
};

// The real message boxes and file dialogs, owned by the modal dialog that
// is up, else by `owner`.
class WidgetPrompts final : public DialogPrompts {
  public:
    explicit WidgetPrompts(QWidget* owner) : m_owner(owner) {}

    Answer message(const QString& text, const QString& caption, Buttons buttons,
                   Icon icon) override;
    QString openFileName(const QString& title, const QString& filter,
                         const QString& initialName) override;
    QString saveFileName(const QString& title, const QString& filter,
                         const QString& initialPath) override;
    int execDialog(QDialog& dialog) override;

  private:
    QWidget* owner() const;

    QWidget* m_owner;
};
