/*
 * Answers the prompts with Qt's own modal message boxes and file dialogs. Each call blocks until
 * the user has finished and keeps no state for the next one.
 */
#include "gui/common/userprompts.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

UserPrompts::Answer WidgetPrompts::message(QWidget* owner, const QString& text,
                                           const QString& caption, Buttons buttons, Icon icon) {
    // Indexed by the Icon value, so the order must follow that enumeration: Error, the third,
    // gives Critical.
    static constexpr QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning,
                                                  QMessageBox::Critical, QMessageBox::Question};
    QMessageBox box(icons[int(icon)], caption, text,
                    buttons == Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                              : QMessageBox::Ok,
                    owner);
    switch (box.exec()) {
    // Yes and No can come only from a box that was given these two buttons; the box with Ok alone
    // ends in the default branch.
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Ok;
    }
}

QString WidgetPrompts::openFileName(QWidget* owner, const QString& title, const QString& filter,
                                    const QString& initialName) {
    // ReadOnly keeps the user from renaming or deleting files inside Qt's dialog.
    return QFileDialog::getOpenFileName(owner, title, initialName, filter, nullptr,
                                        QFileDialog::ReadOnly);
}

QString WidgetPrompts::saveFileName(QWidget* owner, const QString& title, const QString& filter,
                                    const QString& initialPath) {
    return QFileDialog::getSaveFileName(owner, title, initialPath, filter);
}

int WidgetPrompts::execDialog(QDialog& dialog) { return dialog.exec(); }
