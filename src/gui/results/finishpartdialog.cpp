/*
 * Proposes a serial for the part being finished and collects it with the operator's name.
 * nextSerial counts on the text itself, so the length of a serial is not bound by a number type.
 * The dialog fills its fields once, keeps OK in step with the serial field and hands the trimmed
 * texts back through entries.
 */
#include "gui/results/finishpartdialog.h"

#include "core/common/texts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

QString nextSerial(const QString& last) {
    qsizetype start = last.size();
    // Only ASCII digits count, because the carry below works on '0' to '9'.
    while (start > 0 && last[start - 1].isDigit() && last[start - 1].unicode() < 128)
        --start;
    if (start == last.size())
        return last;
    QString next = last;
    qsizetype at = next.size() - 1;
    // Carries from the right as on paper: in "A-0199" both nines become 0 and the 1 becomes 2,
    // which gives "A-0200".
    for (; at >= start && next[at] == '9'; --at)
        next[at] = '0';
    if (at >= start)
        next[at] = QChar(next[at].unicode() + 1);
    else
        next.insert(start, '1'); // all nines: one digit more
    return next;
}

FinishPartDialog::FinishPartDialog(const PartEntries& last, Language language, QWidget* parent)
    : QDialog(parent), m_serial(new QLineEdit(nextSerial(last.serial))),
      m_operator(new QLineEdit(last.operatorName)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel)) {
    setObjectName("finishPartDialog");
    setWindowTitle(Bilingual{"Teil abschließen", "Finish part"}.in(language));
    m_serial->setObjectName("serial");
    m_operator->setObjectName("operator");
    auto* form = new QFormLayout(this);
    form->addRow(Bilingual{"&Seriennummer:", "&Serial:"}.in(language), m_serial);
    form->addRow(Bilingual{"&Prüfer:", "&Operator:"}.in(language), m_operator);
    form->addRow(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A part is recorded under a serial: none, and OK (and Enter) does nothing.
    const auto requireSerial = [this] {
        m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!m_serial->text().trimmed().isEmpty());
    };
    connect(m_serial, &QLineEdit::textChanged, this, requireSerial);
    // The proposed serial was set before the connection was made, so the first state of OK has to
    // be worked out here.
    requireSerial();
    m_serial->selectAll();
    m_serial->setFocus();
}

PartEntries FinishPartDialog::entries() const {
    return {m_serial->text().trimmed(), m_operator->text().trimmed()};
}
