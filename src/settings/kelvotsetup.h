#pragma once

#include "settings/settings.h"

#include <QDialog>

// The first-run setup dialog: port, baud rate, number of axes and output format.
class CKelvotSetup : public QDialog {
    Q_OBJECT
public:
    CKelvotSetup(Settings& settings, QWidget* parent = nullptr);

private:
    Settings& m_settings;
};
