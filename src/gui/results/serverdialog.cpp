/*
 * Lets the user edit the address of the results server and shows how the copying to it stands. The
 * constructor fills the edit field from loadResultsServer and takes one snapshot of the station's
 * state, which is not refreshed while the dialog is open. OK runs accept, which hands the trimmed
 * text to setConfiguredServer and closes the dialog only if no reason for refusal comes back.
 */
#include "gui/results/serverdialog.h"

#include "core/common/texts.h"
#include "core/common/userstore.h"
#include "core/results/resultsstation.h"
#include "core/results/serveraddress.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The copying as it stands: the parts waiting and the server's problem.
QString copyState(const ResultsStation& station, Language language) {
    QString state;
    if (const int waiting = station.waitingForServer(); waiting > 0)
        state = Bilingual{"Auf den Server warten: %1 Teile.", "Waiting for the server: %1 parts."}
                    .in(language)
                    .arg(waiting);
    // The line break goes in only when the waiting line precedes the problem, so either part can
    // stand alone and neither gives an empty string.
    if (!station.serverProblem().isEmpty())
        state += (state.isEmpty() ? "" : "\n") + station.serverProblem();
    return state;
}

} // namespace

// The edit field and the problem label start without a parent; adding them to the layout makes
// them children of the dialog, which then deletes them.
ServerDialog::ServerDialog(const ResultsStation& station, Language language, QWidget* parent)
    : QDialog(parent), m_language(language), m_uri(new QLineEdit(loadResultsServer())),
      m_problem(new QLabel) {
    setObjectName("serverDialog");
    setWindowTitle(Bilingual{"Ergebnis-Server", "Results server"}.in(language));
    m_uri->setObjectName("uri");
    m_uri->setPlaceholderText("postgresql://station@db.example/results");
    m_uri->setMinimumWidth(m_uri->fontMetrics().averageCharWidth() * 50);
    m_problem->setObjectName("problem");
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet("color: #b00000;");
    m_problem->hide();
    auto* explanation = new QLabel(Bilingual{
        "Jedes Teil wird auf dieser Station erfasst und im Hintergrund auf den Server der "
        "Werkstatt kopiert (PostgreSQL, eine libpq-Verbindungs-URI). Leer: kein Server. "
        "Kelvot speichert kein Passwort: es kommt aus ~/.pgpass oder der Anmeldung des "
        "Servers.",
        "Every part is recorded on this station and copied to the shop's server in the "
        "background (PostgreSQL, a libpq connection URI). Empty: no server. Kelvot stores no "
        "password: it comes from ~/.pgpass or the server's own authentication."}
                                       .in(language));
    explanation->setWordWrap(true);
    auto* label = new QLabel(Bilingual{"&Adresse:", "&Address:"}.in(language));
    label->setBuddy(m_uri);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // accept is virtual, so this connection reaches the override below and the address is stored
    // before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(label);
    layout->addWidget(m_uri);
    layout->addWidget(m_problem);
    // The label is added only when there is something to tell, so a lookup of "copyState" finds
    // nothing otherwise.
    if (const QString state = copyState(station, language); !state.isEmpty()) {
        auto* copying = new QLabel(state);
        copying->setObjectName("copyState");
        copying->setWordWrap(true);
        layout->addWidget(copying);
    }
    layout->addWidget(buttons);
}

QString ServerDialog::problem() const {
    return m_problem->text();
}

void ServerDialog::accept() {
    // Trimming turns an address of blanks into the empty text that means no server.
    const QString uri = m_uri->text().trimmed();
    // The returned optional holds the reason for a refusal; an empty optional means the address
    // was taken.
    if (const std::optional<QString> refused = setConfiguredServer(uri)) {
        m_problem->setText(
            Bilingual{"Nicht gespeichert: %1", "Not stored: %1"}.in(m_language).arg(*refused));
        m_problem->show();
        m_uri->setFocus();
        return;
    }
    QDialog::accept();
}
