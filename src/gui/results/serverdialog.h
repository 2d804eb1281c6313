#pragma once

#include "core/common/language.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class ResultsStation;

// Setup > Results server...: the libpq connection URI of the shop's server,
// stored in the user's settings on OK; empty for none. A URI that is refused
// (one holding a password among them: Kelvot never stores passwords) is not
// stored, and the dialog stays open saying why. Below the address: the parts
// waiting for the server, and why the server takes none.
class ServerDialog : public QDialog {
    Q_OBJECT
  public:
    ServerDialog(const ResultsStation& station, Language language, QWidget* parent = nullptr);

    QLineEdit* uriEdit() const { return m_uri; }
    // Why the URI last given was refused; empty before.
    QString problem() const;

    void accept() override;

  private:
    Language m_language;
    QLineEdit* m_uri;
    QLabel* m_problem;
};
