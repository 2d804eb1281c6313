/*
 * Keeps a label in step with the results station. Count, problem text and visibility are read
 * afresh on each refresh, so the signals and a language change serve only as triggers.
 */
#include "gui/app/serverpane.h"

#include "core/results/resultsstation.h"
#include "gui/app/recordingtexts.h"

ServerPane::ServerPane(const ResultsStation& station, QWidget* parent)
    : QLabel(parent), m_station(station) {
    setObjectName("serverPane");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    connect(&station, &ResultsStation::waitingForServerChanged, this, &ServerPane::refresh);
    connect(&station, &ResultsStation::serverProblemChanged, this, &ServerPane::refresh);
    // The signals report later changes only, so the state at start is read here.
    refresh();
}

void ServerPane::setLanguage(Language language) {
    m_language = language;
    refresh();
}

void ServerPane::refresh() {
    const int waiting = m_station.waitingForServer();
    setText(waiting == 1 ? RecordingText::waitingOne.in(m_language)
                         : RecordingText::waitingMany.in(m_language).arg(waiting));
    setToolTip(m_station.serverProblem());
    setVisible(waiting > 0);
}
