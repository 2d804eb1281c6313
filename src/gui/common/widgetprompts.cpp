/*
 * Shows the operator's questions as modal boxes and translates the pressed button into an answer.
 * The kinds of question differ in what Escape does: one ignores it, one takes it as No, one as
 * Cancel. Boxes and file dialogs get their parent from owner() at the moment of the call, while a
 * dialog handed to execDialog() already has its own.
 */
#include "gui/common/widgetprompts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>

namespace {

// A Yes/No box stays up until Yes or No is pressed: neither Escape nor the
// close button answers it, so that a habitual Escape never drops points.
class YesNoBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    // Drops just the key that the platform uses for cancelling; other keys, such as Enter and the
    // shortcut letters, reach the box as usual.
    void keyPressEvent(QKeyEvent* event) override {
        if (!event->matches(QKeySequence::Cancel))
            QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        // A clicked button means that the question is answered, so closing may go on. Without one,
        // the close request is refused and the box stays.
        if (clickedButton())
            QMessageBox::closeEvent(event);
        else
            event->ignore();
    }
};

} // namespace

QWidget* WidgetPrompts::owner() const {
    // A box opened over a modal dialog must belong to that dialog, or it could end up behind it
    // while blocking it.
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : m_owner;
}

UserPrompts::Answer WidgetPrompts::message(const QString& text, const QString& caption,
                                           Buttons buttons, Icon icon) {
    // Indexed by the Icon value, so the order must match that enumeration.
    static constexpr QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning,
                                                  QMessageBox::Critical, QMessageBox::Question};
    if (buttons == Buttons::YesNo) {
        YesNoBox box(icons[int(icon)], caption, text, QMessageBox::Yes | QMessageBox::No, owner());
        // Only the two buttons can end this box, so whatever is not Yes is No.
        return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    if (buttons == Buttons::YesNoEscapeNo) {
        QMessageBox box(icons[int(icon)], caption, text, QMessageBox::Yes | QMessageBox::No,
                        owner());
        // Enter and Escape both lead to No here, so Yes takes a deliberate choice.
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    if (buttons == Buttons::YesNoCancel) {
        // Escape and the close button press Cancel, the box's escape button.
        QMessageBox box(icons[int(icon)], caption, text,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner());
        const int pressed = box.exec();
        return pressed == QMessageBox::Yes  ? Answer::Yes
               : pressed == QMessageBox::No ? Answer::No
                                            : Answer::Cancel;
    }
    QMessageBox box(icons[int(icon)], caption, text, QMessageBox::Ok, owner());
    // The result is not looked at, because a box with one button has one answer however it is
    // closed.
    box.exec();
    return Answer::Ok;
}

QString WidgetPrompts::openFileName(const QString& title, const QString& filter,
                                    const QString& initialName) {
    // An empty owner-side choice is not needed: cancelling returns an empty text. ReadOnly stops
    // renaming and deleting within Qt's dialog.
    return QFileDialog::getOpenFileName(owner(), title, initialName, filter, nullptr,
                                        QFileDialog::ReadOnly);
}

QString WidgetPrompts::saveFileName(const QString& title, const QString& filter,
                                    const QString& initialPath) {
    return QFileDialog::getSaveFileName(owner(), title, initialPath, filter);
}

int WidgetPrompts::execDialog(QDialog& dialog) {
    return dialog.exec();
}
