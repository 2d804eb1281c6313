/*
 * Turns each connection report into the pane's text and remembers across reports whether the port
 * went away. showConnection() compares the new report with the stored one, updates m_wasGone and
 * m_again, and only then stores it; updateText() builds the text from the stored report and
 * language.
 */
#include "gui/app/connectionpane.h"

#include "core/common/texts.h"
#include "core/device/seriallink.h"

namespace {

Bilingual stateName(Connection state, bool again) {
    switch (state) {
    case Connection::Closed:
        return Text::connectionClosed;
    case Connection::Answering:
        return again ? Text::connectionAnsweringAgain : Text::connectionAnswering;
    case Connection::Silent:
        return Text::connectionSilent;
    case Connection::NotPresent:
        return Text::connectionNotPresent;
    case Connection::Held:
        return Text::connectionHeld;
    case Connection::NoPermission:
        return Text::connectionNoPermission;
    case Connection::Failed:
        return Text::connectionFailed;
    case Connection::Lost:
        return Text::connectionLost;
    }
    // Reached only by a value that has no case above.
    return Text::connectionFailed;
}

bool gone(Connection state) {
    return state == Connection::NotPresent || state == Connection::Lost;
}

} // namespace

ConnectionPane::ConnectionPane(QWidget* parent) : QLabel(parent) {
    setObjectName("connectionPane");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    updateText();
}

void ConnectionPane::setLanguage(Language language) {
    m_language = language;
    updateText();
}

// "Again" lasts while the port stays connected after it came back by itself.
void ConnectionPane::showConnection(const ConnectionInfo& connection) {
    // Another port or rate starts afresh: its first connection isn't a return. This stands before
    // the test for gone states, so that a new port that is missing still counts as gone.
    if (connection.portName != m_connection.portName ||
        connection.baudRate != m_connection.baudRate)
        m_wasGone = false;
    if (gone(connection.state))
        m_wasGone = true;
    if (connection.state == Connection::Answering) {
        // Lost and then Answering sets m_again and clears m_wasGone; Held in between wouldn't
        // change that, as it leaves m_wasGone alone.
        m_again = m_wasGone;
        m_wasGone = false;
    } else if (connection.state != Connection::Silent) {
        m_again = false;
    }
    m_connection = connection;
    updateText();
}

QString ConnectionPane::stateText() const {
    return stateName(m_connection.state, m_again).in(m_language);
}

void ConnectionPane::updateText() {
    const QString state = stateText();
    if (m_connection.portName.isEmpty()) {
        setText(state);
        return;
    }
    // One arg() call with all the values fills the markers in a single pass, so a % sign in a name
    // isn't taken for a marker.
    setText(Text::connectionPort.in(m_language)
                .arg(QString::fromLatin1(m_connection.portName),
                     SerialLink::deviceName(m_connection.portName),
                     QString::number(m_connection.baudRate), state));
}
