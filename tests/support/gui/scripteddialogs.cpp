/*
 * Runs the script's duringPrompt before recording the dialog and handing it to onDialog.
 */
#include "scripteddialogs.h"

#include <QDialog>

int ScriptedDialogs::execDialog(QDialog& dialog) {
    if (m_script.duringPrompt)
        m_script.duringPrompt();
    dialogs.append(dialog.metaObject()->className());
    return onDialog ? onDialog(dialog) : int(QDialog::Rejected);
}
