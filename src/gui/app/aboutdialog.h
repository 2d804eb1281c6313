#pragma once

#include "core/common/language.h"

#include <QDialog>

// The about box: the program icon, the name and version, and OK.
class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    explicit AboutDialog(Language language, QWidget* parent = nullptr);
};
