#include "core/record/pointdocument.h"

#include "core/common/product.h"
#include "core/common/regularfile.h"
#include "core/common/safewrite.h"
#include "core/common/userstore.h"
#include "core/record/filefilter.h"
#include "core/record/letterword.h"
#include "core/record/pointfile.h"
#include "core/settings/settings.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringList>

#include <utility>

namespace {

// Whether a file can be made at `path`, tried without touching a file that
// is already there: an existing file must not be emptied before the new
// data are safely written.
bool canCreate(const QString& path) {
    QSaveFile probe(path);
    if (!probe.open(QIODevice::WriteOnly)) // a writable file in a locked folder is written in place
        return QFileInfo(path).isFile() && QFileInfo(path).isWritable();
    probe.cancelWriting();
    return true;
}

QString withFormatExtension(QString path, OutputFormat outputFormat) {
    stripExtension(path);
    return path + pointFileExtension(outputFormat);
}

FileWrite savePoints(const QString& path, const PointList& points, OutputFormat outputFormat,
                     int axisCount) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writePointLines(buffer, points, outputFormat, axisCount);
    return writeFileSafely(path, bytes);
}

// The axes with their value texts for a status note, such as X "12.3a";
// bytes outside printable ASCII are shown by their code.
QString describeTexts(const AxisTexts& texts, const QList<int>& axes) {
    QStringList described;
    for (int axis : axes) {
        QString text;
        for (char c : texts[axis])
            text += c >= ' ' && c <= '~' ? QString(QChar(c))
                                         : QString("\\x%1").arg(uchar(c), 2, 16, QChar('0'));
        described.append(QString("%1 \"%2\"").arg(QChar("XYZW"[axis]), text));
    }
    return described.join(", ");
}

// The restore question names the plan that measured the points, and says
// whether it holds changes that are in no file.
QString recoveryQuestion(const JournalRecovery& found, Language language, const QString& when) {
    const JournalPlan& plan = found.plan;
    if (plan.text.isEmpty() || plan.file.isEmpty()) {
        const Bilingual& text = plan.text.isEmpty() ? Text::recover : Text::recoverWithPlan;
        return text.in(language).arg(found.unsaved).arg(when);
    }
    const Bilingual& text =
        plan.saved ? Text::recoverWithPlanFile : Text::recoverWithChangedPlanFile;
    return text.in(language).arg(found.unsaved).arg(when, plan.file);
}

// The answers once the program ends: nothing is shown, no file chosen, and
// every question gets the answer that changes nothing.
class NoPrompts : public UserPrompts {
  public:
    Answer message(const QString&, const QString&, Buttons buttons, Icon) override {
        switch (buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::YesNo:
        case Buttons::YesNoEscapeNo:
            return Answer::No;
        case Buttons::YesNoCancel:
            break;
        }
        return Answer::Cancel;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
};

} // namespace

PointDocument::CommandScope::CommandScope(PointDocument& document) : m_document(document) {
    ++m_document.m_commandDepth;
}

PointDocument::CommandScope::~CommandScope() {
    if (--m_document.m_commandDepth == 0)
        m_document.storeSaveKeyPoints(std::exchange(m_document.m_pendingPoints, {}));
}

PointDocument::PointDocument(Settings& settings, UserPrompts& prompts, QObject* parent)
    : QObject(parent), m_settings(settings), m_prompts(&prompts), m_recentFile(loadRecentFile()) {
    m_journalRetry.setInterval(journalRetryMs);
    connect(&m_journalRetry, &QTimer::timeout, this, &PointDocument::retryJournal);
}

void PointDocument::setStartDir(const QString& dir) {
    m_startDir = dir;
    m_journal.open(dir);
    retryJournal();
}

QString PointDocument::unnamedPath() const {
    return m_startDir + (m_startDir.endsWith('/') ? "" : "/") + "Unnamed.txt";
}

// After each change and at a regular interval while the points are
// unprotected: a journal that could not be written is tried again with the
// list as it is, and a change of its state is told.
void PointDocument::retryJournal() {
    m_journal.retry(m_points);
    const bool isProtected = m_journal.isProtected();
    if (std::exchange(m_journalProtected, isProtected) == isProtected)
        return;
    if (isProtected) {
        m_journalRetry.stop();
    } else {
        m_journalRetry.start();
        emit journalFailed(m_journal.fileName());
    }
    emit journalProtectionChanged(isProtected);
}

QString PointDocument::journalNote() const {
    if (m_journal.isProtected())
        return {};
    return Text::journalUnprotected.in(m_settings.language)
        .arg(m_journal.fileName(), m_journal.problem());
}

// A question about unsaved points notes when they are unprotected.
QString PointDocument::unsavedQuestion(const Bilingual& question) const {
    const QString note = journalNote();
    return question.in(m_settings.language) + (note.isEmpty() ? "" : "\n\n" + note);
}

QString PointDocument::titleText() const {
    return QString("%1 - %2").arg(Product::name, m_currentPath) + (m_modified ? " *" : "");
}

void PointDocument::setModified(bool modified) {
    if (std::exchange(m_modified, modified) != modified)
        emit titleChanged();
}

void PointDocument::setCurrentPath(const QString& path) {
    if (std::exchange(m_currentPath, path) == path)
        return;
    m_journal.recordPath(path);
    retryJournal();
    emit titleChanged();
}

void PointDocument::replacePoints(PointList points) {
    m_points = std::move(points);
    m_journal.startAfresh(m_currentPath);
    retryJournal();
    emit listReplaced();
}

void PointDocument::showMessage(const Bilingual& text, UserPrompts::Icon icon) {
    showMessage(text.in(m_settings.language), icon);
}

void PointDocument::showMessage(const QString& text, UserPrompts::Icon icon) {
    m_prompts->message(text, Product::name, UserPrompts::Buttons::Ok, icon);
}

void PointDocument::addPoint(const AxisTexts& valueTexts) {
    const QList<int> unreadable = unreadableAxes(valueTexts, m_settings.axisCount);
    if (!unreadable.isEmpty()) {
        emit statusNote(
            Text::takeRefused.in(m_settings.language).arg(describeTexts(valueTexts, unreadable)));
        return;
    }
    const CommandScope command(*this);
    appendPoints({valueTexts});
    if (m_pointCheck && !m_pointCheck(m_points.size() - 1, false) && !m_ended)
        deleteLastPoint();
}

// A save-key point is never dropped: a value text that is no number is
// stored as 0, as a status text is, and the status bar says so. The bar
// shows one note at a time: that of the latest such point.
void PointDocument::storeSaveKeyPoints(const QList<AxisTexts>& points) {
    if (points.isEmpty())
        return;
    const qsizetype first = m_points.size();
    appendPoints(points);
    if (m_pointCheck)
        for (qsizetype point = first; point < m_points.size(); ++point)
            m_pointCheck(point, true);
    for (qsizetype i = points.size() - 1; i >= 0; --i) {
        const QList<int> unreadable = unreadableAxes(points[i], m_settings.axisCount);
        if (!unreadable.isEmpty()) {
            emit statusNote(Text::savedAsZero.in(m_settings.language)
                                .arg(first + i + 1)
                                .arg(describeTexts(points[i], unreadable)));
            return;
        }
    }
}

void PointDocument::appendPoints(const QList<AxisTexts>& points) {
    QList<QByteArray> lines;
    lines.reserve(points.size());
    for (const AxisTexts& texts : points)
        lines.append(makePointLine(texts, m_settings.axisCount));
    appendLines(lines);
}

void PointDocument::appendLines(const QList<QByteArray>& lines) {
    m_journal.recordAdds(m_points, lines);
    for (const QByteArray& line : lines)
        m_points.append(line);
    retryJournal();
    setModified(true);
    emit pointAdded(int(m_points.size()) - 1);
}

void PointDocument::deleteLastPoint() {
    if (m_points.isEmpty())
        return;
    m_journal.recordDelete(m_points);
    m_points.removeLast();
    retryJournal();
    setModified(true);
    emit lastPointDeleted();
}

void PointDocument::addSaveKeyPoints(const QList<AxisTexts>& points) {
    if (m_commandDepth > 0)
        m_pendingPoints.append(points);
    else
        storeSaveKeyPoints(points);
}

bool PointDocument::confirmDiscard() {
    if (!m_modified || m_points.isEmpty())
        return true;
    // "Save data first ?": Yes abandons the command so that the operator can
    // save, and the status bar says so; Cancel abandons it too; only No
    // drops the points.
    const UserPrompts::Answer answer =
        m_prompts->message(unsavedQuestion(Text::confirmDiscard), Product::name,
                           UserPrompts::Buttons::YesNoCancel, UserPrompts::Icon::Warning);
    if (answer == UserPrompts::Answer::Yes)
        emit statusNote(Text::saveFirstNotDone.in(m_settings.language));
    return answer == UserPrompts::Answer::No;
}

// Whether the file at `path` may be written: nothing is there, or the
// operator agrees to replace it. Asks whenever a file is there, readable
// or not, so nothing is replaced unasked; a folder is never a file to
// replace, and the write reports it.
bool PointDocument::mayOverwrite(const QString& path) {
    return !QFile::exists(path) || QFileInfo(path).isDir() ||
           m_prompts->message(Text::overwrite.in(m_settings.language), Product::name,
                              UserPrompts::Buttons::YesNo,
                              UserPrompts::Icon::Warning) == UserPrompts::Answer::Yes;
}

void PointDocument::newList() {
    const CommandScope command(*this);
    if (!confirmDiscard())
        return;
    setModified(false);
    setCurrentPath(unnamedPath());
    replacePoints({});
}

void PointDocument::startNextList(qsizetype from) {
    const CommandScope command(*this);
    QList<QByteArray> later;
    for (qsizetype i = from; i < m_points.size(); ++i)
        later.append(m_points.at(i).toByteArray());
    setModified(false);
    setCurrentPath(unnamedPath());
    replacePoints({});
    if (!later.isEmpty())
        appendLines(later);
}

void PointDocument::open() {
    const CommandScope command(*this);
    if (!confirmDiscard())
        return;
    const bool wasModified = m_modified;
    setModified(false);
    const Language language = m_settings.language;
    const QString chosen = m_prompts->openFileName(
        Text::openTitle.in(language), qtFileFilter(Text::openFilter.in(language)), "*.txt");
    if (chosen.isEmpty())
        return;
    if (QFile probe(chosen); !openRegularFile(probe)) {
        showMessage(Text::cantOpen, UserPrompts::Icon::Error);
        setCurrentPath(QString());
        return;
    }
    if (!readPointFile(chosen))
        setModified(wasModified);
}

void PointDocument::save() {
    const CommandScope command(*this);
    if (m_currentPath.isEmpty() || m_currentPath.contains(QLatin1String("Unnamed."))) {
        saveAs();
        return;
    }
    setCurrentPath(withFormatExtension(m_currentPath, m_settings.outputFormat));
    if (mayOverwrite(m_currentPath))
        writePointFile();
}

void PointDocument::saveAs() {
    const CommandScope command(*this);
    if (!checkHasPoints())
        return;
    const Language language = m_settings.language;
    const OutputFormat format = m_settings.outputFormat;
    setCurrentPath(withFormatExtension(m_currentPath, format));
    const Bilingual& filter =
        format == OutputFormat::ExcelCsv ? Text::saveFilterCsv : Text::saveFilterText;
    const QString chosen = m_prompts->saveFileName(
        Text::saveTitle.in(language), qtFileFilter(filter.in(language)), m_currentPath);
    if (!chosen.isEmpty()) {
        // The list becomes the target's only once it is written there: after
        // a failure the next Save goes where the list was before.
        const QString target = withFormatExtension(chosen, format);
        // The dialog asked about the name as typed; a file under the format's
        // extension is another one and is not replaced unasked.
        if (!QFileInfo(target).isDir() && !canCreate(target))
            showMessage(Text::cantOpen, UserPrompts::Icon::Error);
        else if (target == chosen || mayOverwrite(target))
            writePointFile(target);
    }
    emit redrawRequested();
}

void PointDocument::openRecentFile() {
    const CommandScope command(*this);
    if (!confirmDiscard())
        return;
    const bool wasModified = m_modified;
    setModified(false);
    if (!readPointFile(QFile::decodeName(m_settings.lastFile)))
        setModified(wasModified);
}

bool PointDocument::openList(PointList points) {
    const CommandScope command(*this);
    if (!confirmDiscard())
        return false;
    setModified(false);
    setCurrentPath(unnamedPath());
    replacePoints(std::move(points));
    return true;
}

bool PointDocument::offerSaveOnClose() {
    const CommandScope command(*this);
    if (m_modified && !m_points.isEmpty()) {
        const UserPrompts::Answer answer =
            m_prompts->message(unsavedQuestion(Text::closeUnsaved), Product::name,
                               UserPrompts::Buttons::YesNoCancel, UserPrompts::Icon::Question);
        if (answer == UserPrompts::Answer::Cancel)
            return false;
        if (answer == UserPrompts::Answer::Yes) {
            save();
            if (m_modified)
                return true; // not saved after all: the journal keeps the points for the next start
        }
    }
    m_journal.remove();
    return true;
}

void PointDocument::offerRecovery() {
    const CommandScope command(*this);
    if (!m_journal.recovery())
        return;
    JournalRecovery found = *m_journal.recovery();
    const Language language = m_settings.language;
    const QString when = QLocale(language == Language::German ? QLocale::German : QLocale::English)
                             .toString(found.lastChange, QLocale::ShortFormat);
    const QString question = recoveryQuestion(found, language, when);
    if (m_prompts->message(question, Product::name, UserPrompts::Buttons::YesNo,
                           UserPrompts::Icon::Question) != UserPrompts::Answer::Yes) {
        m_journal.dropRecovery();
        m_journal.startAfresh(m_currentPath);
        retryJournal();
        return;
    }
    if (found.unsaved == 0) {
        // Only the plan was unsaved: the list stays as it is, and the journal
        // goes on with the plan alone.
        m_journal.dropRecovery();
        m_journal.recordPlan(found.plan);
        m_journal.startAfresh(m_currentPath);
        retryJournal();
        emit planRecovered(found.plan);
        return;
    }
    m_journal.resume();
    // The list first: a journal tried again writes the list as it is.
    m_points = std::move(found.points);
    retryJournal();
    setCurrentPath(found.path.isEmpty() ? unnamedPath() : found.path);
    setModified(true);
    emit listReplaced();
    if (!found.plan.text.isEmpty())
        emit planRecovered(found.plan);
}

void PointDocument::journalPlan(const JournalPlan& plan) {
    if (m_ended)
        return;
    m_journal.recordPlan(plan);
    retryJournal();
}

void PointDocument::end() {
    // With the restore question still open the journal holds the points it
    // offers, and writes nothing until they are settled: they become the
    // list again (empty while the question is open, as it is asked first),
    // so that the journal keeps the save-key points that waited with them.
    if (m_journal.recovery() && !m_pendingPoints.isEmpty()) {
        m_points = m_journal.recovery()->points;
        m_journal.resume();
    }
    storeSaveKeyPoints(std::exchange(m_pendingPoints, {}));
    static NoPrompts noPrompts;
    m_prompts = &noPrompts;
    m_journalRetry.stop();
    m_journal.release();
    m_ended = true;
}

bool PointDocument::checkHasPoints() {
    if (!m_points.isEmpty())
        return true;
    showMessage(Text::noData, UserPrompts::Icon::Information);
    return false;
}

bool PointDocument::writePointFile() {
    if (!checkHasPoints())
        return false;
    const QString path = withFormatExtension(m_currentPath, m_settings.outputFormat);
    setCurrentPath(path);
    return writePointFile(path);
}

// The path becomes the current one only once the points are written there.
bool PointDocument::writePointFile(const QString& path) {
    if (m_ended || !checkHasPoints())
        return false;
    const FileWrite written =
        savePoints(path, m_points, m_settings.outputFormat, m_settings.axisCount);
    if (!written) {
        const Language language = m_settings.language;
        if (QFileInfo(path).isDir())
            showMessage(Text::savedToFolder.in(language).arg(path), UserPrompts::Icon::Warning);
        else
            showMessage(Text::notSaved.in(language) + "\n\n" +
                            Text::notWritten.in(language).arg(path, written.problem),
                        UserPrompts::Icon::Warning);
        emit redrawRequested();
        return false;
    }
    setCurrentPath(path);
    m_journal.startAfresh(m_currentPath);
    retryJournal();
    m_settings.lastFile = QFile::encodeName(m_currentPath);
    setModified(false);
    rememberRecentFile(m_currentPath);
    emit redrawRequested();
    return true;
}

// Reads the file at `path` into the list, which then belongs to it; a file
// that is not there gives an empty list without a word. A refused file
// changes nothing: the list, its path and the title stay as they were.
bool PointDocument::readPointFile(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !openRegularFile(file)) {
        setCurrentPath(path);
        replacePoints({});
        return true;
    }
    PointFileReading reading = readPointLines(file, commaRuleFor(path));
    file.close();
    const Language language = m_settings.language;
    if (reading.outcome == PointFileReading::LetterFound) {
        showMessage(
            Text::letterInFile.in(language) +
                Text::refusedLine.in(language).arg(QString::number(reading.refusedLine),
                                                   letterWordReason(reading.refusedWord, language)),
            UserPrompts::Icon::Error);
        return false;
    }
    if (reading.outcome == PointFileReading::ReadFailed) {
        showMessage(Text::cantOpen, UserPrompts::Icon::Error);
        return false;
    }
    setCurrentPath(path);
    replacePoints(std::move(reading.points));
    return true;
}

void PointDocument::rememberRecentFile(const QString& path) {
    m_recentFile = path;
    storeRecentFile(path);
}
