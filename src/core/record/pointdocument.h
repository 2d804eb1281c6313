#pragma once

#include "core/common/axes.h"
#include "core/common/texts.h"
#include "core/common/userprompts.h"
#include "core/record/pointjournal.h"
#include "core/record/pointlist.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class Settings;

// The measured points as one document: the point list, the file it belongs
// to and whether it holds changes that are in no file, with the file
// commands and the questions that protect unsaved points. It shows nothing
// itself: it asks through the prompts, and the views follow its signals.
class PointDocument : public QObject {
    Q_OBJECT
  public:
    // Marks a command as running; save-key points that arrive meanwhile (its
    // questions and dialogs let queued calls through) join the list when the
    // outermost command ends, so that a command that replaces the list cannot
    // drop them.
    class CommandScope {
      public:
        explicit CommandScope(PointDocument& document);
        ~CommandScope();
        CommandScope(const CommandScope&) = delete;
        CommandScope& operator=(const CommandScope&) = delete;

      private:
        PointDocument& m_document;
    };

    PointDocument(Settings& settings, UserPrompts& prompts, QObject* parent = nullptr);

    // The start-up directory: the folder of a new, unnamed list and of the
    // journal that keeps unsaved points safe.
    void setStartDir(const QString& dir);

    const PointList& points() const { return m_points; }
    const QString& currentPath() const { return m_currentPath; }
    bool modified() const { return m_modified; }
    // The window title: the product name, " - ", the path, and " *" while modified.
    QString titleText() const;
    // The one entry of the recent-file list, kept from one run to the next.
    const QString& recentFile() const { return m_recentFile; }

    // The journal that keeps unsaved points through a crash. While it cannot
    // be written the points are unprotected: journalProblem() says why, and
    // the journal is tried again at each change and every journalRetryMs.
    // journalProtectionChanged() tells each change of the state; the status
    // bar shows journalNote() while it is unprotected.
    static constexpr int journalRetryMs = 5000;
    bool journalProtected() const { return m_journalProtected; }
    QString journalFileName() const { return m_journal.fileName(); }
    QString journalProblem() const { return m_journal.problem(); }
    // Empty while protected, otherwise the file, the reason and what it means.
    QString journalNote() const;
    // Tries the journal again now; the interval's timer calls this too.
    void retryJournal();

    // The take command's point. Refused, with a status note naming the axes
    // and their texts, when a value text in use is no number; checked once taken.
    void addPoint(const AxisTexts& valueTexts);
    void deleteLastPoint();
    // Points from the controller's save key, one for each report, oldest
    // first: one journal write and one pointAdded for all of them. While a
    // file command runs (its questions and dialogs let queued calls through)
    // they wait for the command's end, so that a command that replaces the
    // list cannot drop them. A value text that is no number is stored as 0,
    // with a status note.
    void addSaveKeyPoints(const QList<AxisTexts>& points);
    // Asked about each point appended, once everything following the list
    // has it: whether the take command's point stays (false deletes it
    // again). A save-key point stays whatever the answer. While the check
    // asks, save-key points wait as they do for a file command, so the
    // point asked about is still the last; once the program ends a point
    // stays.
    using PointCheck = std::function<bool(qsizetype point, bool bySaveKey)>;
    void setPointCheck(PointCheck check) { m_pointCheck = std::move(check); }

    void newList();
    // A new list as newList() makes it, without its question (the operator
    // has answered it): the next part, after a part was finished and kept.
    // The points from `from` on, taken while the part was being kept, begin
    // it as unsaved points.
    void startNextList(qsizetype from);
    void open();
    void save();
    void saveAs();
    void openRecentFile();
    // A list that is in no file, such as a recorded part's points: it
    // replaces the list as Open does, after the same question about unsaved
    // points, unnamed and unmodified. False when the operator keeps the list.
    bool openList(PointList points);
    // The question before the program ends: offers to save unsaved points.
    // False when the operator cancels: the program goes on as it was. The
    // journal goes once the points are saved or given up.
    bool offerSaveOnClose();
    // After a start: offers the unsaved points and plan that a run which did
    // not end properly left in the journal, with the plan in force.
    void offerRecovery();
    // The measuring plan in force for the journal, at each change of the
    // plan, its file or the feature being probed; one without text once
    // there is no plan. It stays in the journal while the list is saved or
    // replaced.
    void journalPlan(const JournalPlan& plan);
    // The program ends without questions (a termination signal): save-key
    // points waiting for a command's end join the list, and the journal keeps
    // the unsaved points for the next start, those a restore question still
    // open offers included. A question or dialog open now
    // may still return into a command: from here on nothing is asked, no
    // file is written and the journal is neither written nor removed.
    void end();

    bool confirmDiscard();
    bool checkHasPoints();
    // Writes the list to the current path under the format's extension.
    bool writePointFile();

  signals:
    // Points were appended; the last of them to a list of `countBefore`
    // points. Told once for the save-key points that came together.
    void pointAdded(int countBefore);
    void lastPointDeleted();
    // The operator restored a journal that held a plan: the plan in force
    // then, after listReplaced().
    void planRecovered(const JournalPlan& plan);
    // The list was replaced: it is shown from its first point.
    void listReplaced();
    // The list is the same and is shown again.
    void redrawRequested();
    // The path or the modified mark changed.
    void titleChanged();
    // The journal cannot be written: unsaved points are not protected against a crash.
    void journalFailed(const QString& journal);
    void journalProtectionChanged(bool isProtected);
    // A note for the status bar, in the language of the settings.
    void statusNote(const QString& text);

  private:
    void setModified(bool modified);
    void setCurrentPath(const QString& path);
    void replacePoints(PointList points);
    QString unnamedPath() const;
    QString unsavedQuestion(const Bilingual& question) const;
    void rememberRecentFile(const QString& path);
    void showMessage(const Bilingual& text, UserPrompts::Icon icon);
    void showMessage(const QString& text, UserPrompts::Icon icon);
    void appendPoints(const QList<AxisTexts>& points);
    void appendLines(const QList<QByteArray>& lines);
    void storeSaveKeyPoints(const QList<AxisTexts>& points);
    bool writePointFile(const QString& path);
    bool readPointFile(const QString& path);
    bool mayOverwrite(const QString& path);

    Settings& m_settings;
    UserPrompts* m_prompts;
    PointList m_points;
    QString m_currentPath;
    QString m_startDir;
    QString m_recentFile;
    bool m_modified = false;
    int m_commandDepth = 0;
    QList<AxisTexts> m_pendingPoints;
    PointJournal m_journal;
    bool m_journalProtected = true;
    QTimer m_journalRetry;
    bool m_ended = false;
    PointCheck m_pointCheck;
};
