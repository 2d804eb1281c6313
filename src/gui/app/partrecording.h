#pragma once

#include "core/results/resultsstation.h"

#include <QDateTime>
#include <QObject>

#include <map>
#include <optional>

class DialogPrompts;
class Inspection;
class PointDocument;
class QMainWindow;
class Settings;

// The window's side of the record of every part: the station it records
// into, finishing a part (its serial and operator, File > New's question,
// the part handed to the station and the next list once the part is kept),
// the parts an earlier run left unwritten, and the shop's server from the
// user's settings. The station's thread does every disk write, so the
// window never waits for the disk; the list of a finished part stays, with
// its journal, until the station has kept the part.
class PartRecording : public QObject {
    Q_OBJECT
  public:
    PartRecording(QMainWindow* window, Inspection& inspection, PointDocument& document,
                  DialogPrompts& prompts, const Settings& settings,
                  StationPaths paths = defaultStationPaths());

    ResultsStation& station() { return m_station; }

    // Records the part measured by the plan in force (named `planName`)
    // and starts the next one. Says in the status bar why not, without a
    // plan or points.
    void finishPart(const QString& planName);
    // After a start: offers the parts an earlier run kept but did not write.
    void offerPendingParts();
    // The server in the user's settings, used from now on.
    void applyServer();
    // The program ends without questions: a question open now returns into
    // its command, which then records nothing.
    void end() { m_ended = true; }

  private:
    // What the status bar says of a part once it is recorded.
    struct Summary {
        QString serial;
        int out = 0;
        int toleranced = 0;
        int notMeasured = 0;
    };
    // The part just finished, whose list stays until it is kept.
    struct Finishing {
        QUuid uuid;
        qsizetype points = 0;
        bool listChanged = false;
    };

    void record(const PartRecord& part);
    void kept(const QUuid& uuid);
    void notKept(const QUuid& uuid, const QString& problem);
    void recorded(const QUuid& uuid);
    void failed(const QUuid& uuid, const QString& problem);
    void listReplaced();
    void showStatus(const QString& text);

    QMainWindow* m_window;
    Inspection& m_inspection;
    PointDocument& m_document;
    DialogPrompts& m_prompts;
    const Settings& m_settings;
    // The parts handed to the station and not yet answered.
    std::map<QUuid, Summary> m_parts;
    std::optional<Finishing> m_finishing;
    // When the list's first point was taken: the part's start.
    QDateTime m_started;
    bool m_ended = false;
    // Last: destroyed first, once it has written the parts handed over.
    ResultsStation m_station;
};
