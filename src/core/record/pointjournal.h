#pragma once

#include "core/record/pointlist.h"

#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QString>

#include <memory>
#include <optional>

// The measuring plan in force, as the journal keeps it.
struct JournalPlan {
    QByteArray text;     // as a plan file holds it; empty: no plan
    QString file;        // the plan file it was opened from or saved to; empty: none
    bool saved = false;  // the text is what that file holds
    QString openFeature; // the feature being probed, by name; empty: none

    // Worth offering after a crash: a plan with changes in no file.
    bool unsaved() const { return !text.isEmpty() && !saved; }
    friend bool operator==(const JournalPlan&, const JournalPlan&) = default;
};

// What a run that did not end properly left in its journal.
struct JournalRecovery {
    PointList points;
    QString path;
    int unsaved = 0; // points taken since the list was last saved or replaced
    JournalPlan plan;
    QDateTime lastChange;
};

// A journal of the point list in the start-up directory, so that points not
// yet saved survive a crash, a kill or a power cut. Every change is appended
// as a record and flushed to the disk before the call returns. A generation
// begins when the list is saved or replaced; its first change writes the
// whole list as it was before it, so that the records alone rebuild the list.
// Records carry a checksum: a record cut off by a crash ends the journal, and
// every whole record before it counts.
//
// The measuring plan in force is kept beside the points, with its file,
// whether it is saved and the feature being probed: the latest record wins,
// and it stays through the list's generations until it is recorded as empty,
// so a plan not yet saved survives a saved list, and the plan that measured
// unsaved points comes back with them.
//
// Each running Kelvot holds its own journal file under a lock, so a second
// one started in the same directory takes another and never touches the
// first one's. A name taken by something that is no file is passed over.
//
// A journal that cannot be written (a full medium, a read-only directory)
// leaves the points unprotected. It goes on following the list's shape, and
// retry() writes it whole again, so that protection returns with the space.
class PointJournal {
  public:
    PointJournal();
    ~PointJournal();

    // Takes a journal in `dir` that no running Kelvot holds, preferring one
    // that a run which did not end properly left with unsaved points. False
    // when no journal can be kept there.
    bool open(const QString& dir);
    // Whether changes reach the disk; otherwise problem() says why.
    bool isProtected() const { return m_problem.isEmpty(); }
    QString problem() const { return m_problem; }
    // Tries an unprotected journal again: takes a journal file (another one
    // when its name is now a folder) and writes `points`, the list as it is,
    // with what is unsaved of it. True when protected afterwards.
    bool retry(const PointList& points);
    // The unsaved points, or the unsaved plan, found by open(), with the plan
    // in force. Nothing is written until resume() or dropRecovery() settles
    // them, so that they survive until then.
    const std::optional<JournalRecovery>& recovery() const { return m_recovery; }
    // The recovered points are the list again: records go on from them.
    bool resume();
    // The recovered points are given up; startAfresh() follows.
    void dropRecovery() { m_recovery.reset(); }

    // The list at `path` was saved or replaced and holds nothing unsaved.
    // This and the records below return false when the journal could not be
    // written; it is then unprotected and they write nothing until retry().
    bool startAfresh(const QString& path);
    bool recordPath(const QString& path);
    // `before` is the list before the change. Points added together reach
    // the disk with one flush.
    bool recordAdds(const PointList& before, const QList<QByteArray>& lines);
    bool recordDelete(const PointList& before);
    // The plan in force; one without text once there is no plan.
    bool recordPlan(const JournalPlan& plan);
    // The list is safe (saved, or given up by the operator): the journal goes.
    void remove();
    // The program ends without the close sequence: the file is closed and
    // its lock let go, and it stays with its unsaved points for the next
    // start. Nothing is written, taken or removed afterwards.
    void release();

    QString fileName() const { return m_file.fileName(); }

  private:
    bool writing() const { return m_lock && isProtected() && !m_recovery && !m_released; }
    bool takeSlot(bool adoptRecovery);
    bool startGeneration(const PointList& before);
    bool writeGeneration(const PointList& points);
    bool writeBase(const PointList& points, qsizetype count);
    bool writePlan();
    bool append(char type, QByteArrayView payload);
    bool flush();
    bool openFile();
    bool fail(const QString& problem);

    std::unique_ptr<QLockFile> m_lock;
    QFile m_file; // opened at the first record
    QString m_dir;
    QString m_path;
    std::optional<JournalRecovery> m_recovery;
    qint64 m_recoveredSize = 0;
    // Whether the generation has had a change, and how many of the list's
    // first points it holds from its start: the points after them are unsaved.
    bool m_hasBase = false;
    qsizetype m_baseCount = 0;
    JournalPlan m_plan;
    QString m_problem; // empty while protected
    bool m_released = false;
};

// Replays journal bytes: the list they rebuild and where the whole records end.
struct JournalReplay {
    JournalRecovery state;
    qint64 validSize = 0;
};
JournalReplay replayJournal(QByteArrayView bytes);
