#pragma once

#include "core/common/texts.h"
#include "core/common/userprompts.h"
#include "core/device/acquisitionstate.h"
#include "core/record/pointjournal.h"
#include "core/record/pointlist.h"

#include <QObject>
#include <QString>

class Settings;

// The measured points as one document: the point list, the file it belongs
// to and whether it holds changes that are in no file, with the file
// commands and the questions that protect unsaved points. It shows nothing
// itself: it asks through the prompts, and the views follow its signals.
class PointDocument : public QObject {
    Q_OBJECT
  public:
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

    void addPoint(const AxisTexts& valueTexts);
    void deleteLastPoint();
    // A point from the controller's save key. While a file command runs (its
    // questions and dialogs let queued calls through) it waits for the
    // command's end, so that a command that replaces the list cannot drop it.
    void addSaveKeyPoint(const AxisTexts& valueTexts);

    void newList();
    void open();
    void save();
    void saveAs();
    void openRecentFile();
    // The question before the program ends: offers to save unsaved points.
    // It has no Cancel. The journal goes once the points are saved or given up.
    void offerSaveOnClose();
    // After a start: offers the unsaved points that a run which did not end
    // properly left in the journal.
    void offerRecovery();

    bool confirmDiscard();
    bool checkHasPoints();
    bool writePointFile();
    void readPointFile();

  signals:
    // A point was appended to a list of `countBefore` points.
    void pointAdded(int countBefore);
    void lastPointDeleted();
    // The list was replaced: it is shown from its first point.
    void listReplaced();
    // The list is the same and is shown again.
    void redrawRequested();
    // The path or the modified mark changed.
    void titleChanged();
    // The journal cannot be written: unsaved points are not protected against a crash.
    void journalFailed(const QString& journal);

  private:
    class CommandScope;

    void setModified(bool modified);
    void setCurrentPath(const QString& path);
    void replacePoints(PointList points);
    QString unnamedPath() const;
    void journaled(bool written);
    void rememberRecentFile(const QString& path);
    void showMessage(const Bilingual& text, UserPrompts::Icon icon);
    bool mayOverwrite(const QString& path);

    Settings& m_settings;
    UserPrompts& m_prompts;
    PointList m_points;
    QString m_currentPath;
    QString m_startDir;
    QString m_recentFile;
    bool m_modified = false;
    int m_commandDepth = 0;
    QList<AxisTexts> m_pendingPoints;
    PointJournal m_journal;
};
