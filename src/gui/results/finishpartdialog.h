#pragma once

#include "core/common/language.h"
#include "core/common/userstore.h"

#include <QDialog>

class QDialogButtonBox;
class QLineEdit;

// The serial that follows `last`: its trailing digits counted up by one,
// keeping their width ("A-0099" gives "A-0100", "999" gives "1000"); `last`
// itself when it does not end in digits.
QString nextSerial(const QString& last);

// Asks for the serial and the operator of the part being finished, proposed
// from the part finished last: the serial after its one, the same operator.
// Enter accepts once a serial is given; Escape cancels.
class FinishPartDialog : public QDialog {
    Q_OBJECT
  public:
    FinishPartDialog(const PartEntries& last, Language language, QWidget* parent = nullptr);

    // As entered, without surrounding blanks.
    PartEntries entries() const;
    QLineEdit* serialEdit() const { return m_serial; }
    QLineEdit* operatorEdit() const { return m_operator; }

  private:
    QLineEdit* m_serial;
    QLineEdit* m_operator;
    QDialogButtonBox* m_buttons;
};
