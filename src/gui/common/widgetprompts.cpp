#include "gui/common/widgetprompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

QWidget* WidgetPrompts::owner() const {
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : m_owner;
}

UserPrompts::Answer WidgetPrompts::message(const QString& text, const QString& caption,
                                           Buttons buttons, Icon icon) {
    static constexpr QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning,
                                                  QMessageBox::Critical, QMessageBox::Question};
    QMessageBox box(icons[int(icon)], caption, text,
                    buttons == Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                              : QMessageBox::Ok,
                    owner());
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Ok;
    }
}

QString WidgetPrompts::openFileName(const QString& title, const QString& filter,
                                    const QString& initialName) {
    return QFileDialog::getOpenFileName(owner(), title, initialName, filter, nullptr,
                                        QFileDialog::ReadOnly);
}

QString WidgetPrompts::saveFileName(const QString& title, const QString& filter,
                                    const QString& initialPath) {
    return QFileDialog::getSaveFileName(owner(), title, initialPath, filter);
}

int WidgetPrompts::execDialog(QDialog& dialog) { return dialog.exec(); }
