#include "core/common/product.h"
#include "core/common/recentfile.h"
#include "core/record/filetexts.h"
#include "core/record/pointfile.h"
#include "gui/app/mainframe.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// The File menu: New, Open, Save, Save As, the last file, and the close
// sequence with the questions that protect unsaved points.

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

// Whether the file at `path` may be written: nothing is there, or the
// operator agrees to replace it. Asks whenever anything is there, readable
// or not, so nothing is replaced unasked.
bool mayOverwrite(UserPrompts& prompts, QWidget* owner, Language language, const QString& path) {
    return !QFile::exists(path) ||
           prompts.message(owner, FileText::overwrite.in(language), Product::name,
                           UserPrompts::Buttons::YesNo,
                           UserPrompts::Icon::Warning) == UserPrompts::Answer::Yes;
}

} // namespace

QString CMainFrame::TitleText() const {
    return QString("%1 - %2").arg(ProductName(), m_currentPath) + (m_modified ? " *" : "");
}

void CMainFrame::UpdateTitle() { setWindowTitle(TitleText()); }

void CMainFrame::AddToRecentFileList(const QString& path) {
    m_recentFile = path;
    storeRecentFile(path);
}

bool CMainFrame::ConfirmDiscard() {
    if (!m_modified || m_points.isEmpty())
        return true;
    // "Save data first ?": Yes abandons the command so that the operator can save.
    return m_prompts->message(this, FileText::confirmDiscard.in(m_settings.language),
                              ProductName(), UserPrompts::Buttons::YesNo,
                              UserPrompts::Icon::Warning) != UserPrompts::Answer::Yes;
}

void CMainFrame::OnFileNew() {
    if (!ConfirmDiscard())
        return;
    m_modified = false;
    m_currentPath = m_startDir + (m_startDir.endsWith('/') ? "" : "/") + "Unnamed.txt";
    UpdateTitle();
    m_points.clear();
    m_topRow = 0;
    DrawPointList();
}

void CMainFrame::OnFileOpen() {
    if (!ConfirmDiscard())
        return;
    m_modified = false;
    const Language language = m_settings.language;
    const QString chosen =
        m_prompts->openFileName(this, FileText::openTitle.in(language),
                                qtFileFilter(FileText::openFilter.in(language)), "*.txt");
    bool opened = false;
    if (!chosen.isEmpty()) {
        m_currentPath = chosen;
        opened = QFile(m_currentPath).open(QIODevice::ReadOnly);
        if (!opened) {
            m_prompts->message(this, FileText::cantOpen.in(language), ProductName(),
                               UserPrompts::Buttons::Ok, UserPrompts::Icon::Error);
            m_currentPath.clear();
        }
    }
    UpdateTitle();
    if (opened)
        ReadPointFile();
}

void CMainFrame::OnFileSave() {
    if (m_currentPath.isEmpty() || m_currentPath.contains(QLatin1String("Unnamed."))) {
        OnFileSaveAs();
        return;
    }
    StripExtension(m_currentPath);
    m_currentPath += pointFileExtension(m_settings.outputFormat);
    if (mayOverwrite(*m_prompts, this, m_settings.language, m_currentPath))
        WritePointFile();
    UpdateTitle();
}

void CMainFrame::OnFileSaveAs() {
    if (!CheckHasData())
        return;
    const Language language = m_settings.language;
    const QString extension = pointFileExtension(m_settings.outputFormat);
    StripExtension(m_currentPath);
    m_currentPath += extension;
    const Bilingual& filter =
        m_settings.outputFormat == ExcelCsv ? FileText::saveFilterCsv : FileText::saveFilterText;
    const QString chosen = m_prompts->saveFileName(this, FileText::saveTitle.in(language),
                                                   qtFileFilter(filter.in(language)),
                                                   m_currentPath);
    if (!chosen.isEmpty()) {
        m_currentPath = chosen;
        StripExtension(m_currentPath);
        m_currentPath += extension;
        // The dialog asked about the name as typed; a file under the format's
        // extension is another one and is not replaced unasked.
        if (!canCreate(m_currentPath))
            m_prompts->message(this, FileText::cantOpen.in(language), ProductName(),
                               UserPrompts::Buttons::Ok, UserPrompts::Icon::Error);
        else if (m_currentPath == chosen || mayOverwrite(*m_prompts, this, language, m_currentPath))
            WritePointFile();
    }
    UpdateTitle();
    DrawPointList();
}

void CMainFrame::OnLastFile() {
    if (!ConfirmDiscard())
        return;
    m_modified = false;
    m_currentPath = QFile::decodeName(m_settings.lastFile);
    ReadPointFile();
    UpdateTitle();
}

void CMainFrame::OnClose() {
    // Save-key points sent before the stop join the list before the question.
    EndAcquisition();
    TakePendingPoints();
    // The question has no Cancel: the program ends whatever the answer.
    if (m_modified && !m_points.isEmpty() &&
        m_prompts->message(this, FileText::closeUnsaved.in(m_settings.language), ProductName(),
                           UserPrompts::Buttons::YesNo,
                           UserPrompts::Icon::Question) == UserPrompts::Answer::Yes)
        OnFileSave();
    ShutDown();
}
