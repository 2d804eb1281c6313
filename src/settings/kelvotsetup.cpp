/*
 * Offers OK and Cancel, whose dialog result is the only outcome: the settings are held by
 * reference but neither read nor changed.
 */
#include "settings/kelvotsetup.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

// Placeholder: OK keeps the defaults.
CKelvotSetup::CKelvotSetup(Settings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
    setWindowTitle("Kelvot Setup");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    (new QVBoxLayout(this))->addWidget(buttons);
}
