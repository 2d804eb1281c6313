#include "core/record/pointdocument.h"

#include "core/common/filesync.h"
#include "core/common/product.h"
#include "core/common/userstore.h"
#include "core/record/filefilter.h"
#include "core/record/pointfile.h"
#include "core/settings/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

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

QString withFormatExtension(QString path, int outputFormat) {
    stripExtension(path);
    return path + pointFileExtension(outputFormat);
}

} // namespace

// Marks a file command as running; save-key points that arrive meanwhile
// join the list when the outermost command ends.
class PointDocument::CommandScope {
  public:
    explicit CommandScope(PointDocument& document) : m_document(document) {
        ++m_document.m_commandDepth;
    }
    ~CommandScope() {
        if (--m_document.m_commandDepth == 0)
            for (const AxisTexts& texts : std::exchange(m_document.m_pendingPoints, {}))
                m_document.addPoint(texts);
    }

  private:
    PointDocument& m_document;
};

PointDocument::PointDocument(Settings& settings, UserPrompts& prompts, QObject* parent)
    : QObject(parent), m_settings(settings), m_prompts(prompts), m_recentFile(loadRecentFile()) {}

void PointDocument::setStartDir(const QString& dir) {
    m_startDir = dir;
    journaled(m_journal.open(dir));
}

QString PointDocument::unnamedPath() const {
    return m_startDir + (m_startDir.endsWith('/') ? "" : "/") + "Unnamed.txt";
}

// A journal that cannot be written says so once; the program goes on without it.
void PointDocument::journaled(bool written) {
    if (!written)
        emit journalFailed(m_journal.fileName());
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
    journaled(m_journal.recordPath(path));
    emit titleChanged();
}

void PointDocument::replacePoints(PointList points) {
    m_points = std::move(points);
    journaled(m_journal.startAfresh(m_currentPath));
    emit listReplaced();
}

void PointDocument::showMessage(const Bilingual& text, UserPrompts::Icon icon) {
    m_prompts.message(text.in(m_settings.language), Product::name, UserPrompts::Buttons::Ok, icon);
}

void PointDocument::addPoint(const AxisTexts& valueTexts) {
    const int before = int(m_points.size());
    const QByteArray line = makePointLine(valueTexts, m_settings.axisCount);
    journaled(m_journal.recordAdd(m_points, line));
    m_points.append(line);
    setModified(true);
    emit pointAdded(before);
}

void PointDocument::deleteLastPoint() {
    if (m_points.isEmpty())
        return;
    journaled(m_journal.recordDelete(m_points));
    m_points.removeLast();
    setModified(true);
    emit lastPointDeleted();
}

void PointDocument::addSaveKeyPoint(const AxisTexts& valueTexts) {
    if (m_commandDepth > 0)
        m_pendingPoints.append(valueTexts);
    else
        addPoint(valueTexts);
}

bool PointDocument::confirmDiscard() {
    if (!m_modified || m_points.isEmpty())
        return true;
    // "Save data first ?": Yes abandons the command so that the operator can save.
    return m_prompts.message(Text::confirmDiscard.in(m_settings.language), Product::name,
                             UserPrompts::Buttons::YesNo,
                             UserPrompts::Icon::Warning) != UserPrompts::Answer::Yes;
}

// Whether the file at `path` may be written: nothing is there, or the
// operator agrees to replace it. Asks whenever anything is there, readable
// or not, so nothing is replaced unasked.
bool PointDocument::mayOverwrite(const QString& path) {
    return !QFile::exists(path) ||
           m_prompts.message(Text::overwrite.in(m_settings.language), Product::name,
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

void PointDocument::open() {
    const CommandScope command(*this);
    if (!confirmDiscard())
        return;
    setModified(false);
    const Language language = m_settings.language;
    const QString chosen = m_prompts.openFileName(
        Text::openTitle.in(language), qtFileFilter(Text::openFilter.in(language)), "*.txt");
    if (chosen.isEmpty())
        return;
    if (!QFile(chosen).open(QIODevice::ReadOnly)) {
        showMessage(Text::cantOpen, UserPrompts::Icon::Error);
        setCurrentPath(QString());
        return;
    }
    setCurrentPath(chosen);
    readPointFile();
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
    const int format = m_settings.outputFormat;
    setCurrentPath(withFormatExtension(m_currentPath, format));
    const Bilingual& filter = format == ExcelCsv ? Text::saveFilterCsv : Text::saveFilterText;
    const QString chosen = m_prompts.saveFileName(Text::saveTitle.in(language),
                                                  qtFileFilter(filter.in(language)), m_currentPath);
    if (!chosen.isEmpty()) {
        setCurrentPath(withFormatExtension(chosen, format));
        // The dialog asked about the name as typed; a file under the format's
        // extension is another one and is not replaced unasked.
        if (!canCreate(m_currentPath))
            showMessage(Text::cantOpen, UserPrompts::Icon::Error);
        else if (m_currentPath == chosen || mayOverwrite(m_currentPath))
            writePointFile();
    }
    emit redrawRequested();
}

void PointDocument::openRecentFile() {
    const CommandScope command(*this);
    if (!confirmDiscard())
        return;
    setModified(false);
    setCurrentPath(QFile::decodeName(m_settings.lastFile));
    readPointFile();
}

void PointDocument::offerSaveOnClose() {
    const CommandScope command(*this);
    if (m_modified && !m_points.isEmpty() &&
        m_prompts.message(Text::closeUnsaved.in(m_settings.language), Product::name,
                          UserPrompts::Buttons::YesNo,
                          UserPrompts::Icon::Question) == UserPrompts::Answer::Yes) {
        save();
        if (m_modified)
            return; // not saved after all: the journal keeps the points for the next start
    }
    m_journal.remove();
}

void PointDocument::offerRecovery() {
    const CommandScope command(*this);
    if (!m_journal.recovery())
        return;
    JournalRecovery found = *m_journal.recovery();
    const Language language = m_settings.language;
    const QString when = QLocale(language == German ? QLocale::German : QLocale::English)
                             .toString(found.lastChange, QLocale::ShortFormat);
    const QString question = Text::recover.in(language).arg(found.unsaved).arg(when);
    if (m_prompts.message(question, Product::name, UserPrompts::Buttons::YesNo,
                          UserPrompts::Icon::Question) != UserPrompts::Answer::Yes) {
        m_journal.dropRecovery();
        journaled(m_journal.startAfresh(m_currentPath));
        return;
    }
    journaled(m_journal.resume());
    setCurrentPath(found.path.isEmpty() ? unnamedPath() : found.path);
    m_points = std::move(found.points);
    setModified(true);
    emit listReplaced();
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
    setCurrentPath(withFormatExtension(m_currentPath, m_settings.outputFormat));
    // The points go to a temporary file beside the target, which replaces the
    // target only once every byte is written and the file is closed; any
    // failure on the way leaves the old file as it was. Only where no file can
    // be made beside it (a writable file in a locked folder) it is written in place.
    QSaveFile file(m_currentPath);
    file.setDirectWriteFallback(true);
    const bool written =
        file.open(QIODevice::WriteOnly) &&
        writePointLines(file, m_points, m_settings.outputFormat, m_settings.axisCount) &&
        file.commit();
    if (!written) {
        showMessage(Text::notSaved, UserPrompts::Icon::Warning);
        emit redrawRequested();
        return false;
    }
    // The new name must stay too before the journal forgets the points.
    syncDirectory(QFileInfo(m_currentPath).absolutePath());
    journaled(m_journal.startAfresh(m_currentPath));
    m_settings.lastFile = QFile::encodeName(m_currentPath);
    setModified(false);
    rememberRecentFile(m_currentPath);
    emit redrawRequested();
    return true;
}

void PointDocument::readPointFile() {
    QFile file(m_currentPath);
    if (m_currentPath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        replacePoints({});
        return;
    }
    PointFileReading reading = readPointLines(file, commaRuleFor(m_currentPath));
    file.close();
    if (reading.outcome == PointFileReading::LetterFound)
        showMessage(Text::letterInFile, UserPrompts::Icon::Error);
    else if (reading.outcome == PointFileReading::ReadFailed)
        showMessage(Text::cantOpen, UserPrompts::Icon::Error);
    replacePoints(std::move(reading.points));
}

void PointDocument::rememberRecentFile(const QString& path) {
    m_recentFile = path;
    storeRecentFile(path);
}
