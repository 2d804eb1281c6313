#include "core/record/filetexts.h"
#include "core/record/pointfile.h"
#include "gui/app/mainframe.h"

#include <QFile>
#include <QSaveFile>

// Writing the point list to the current file and reading it back.

bool CMainFrame::CheckHasData() {
    if (!m_points.isEmpty())
        return true;
    m_prompts->message(this, FileText::noData.in(m_settings.language), ProductName(),
                       UserPrompts::Buttons::Ok, UserPrompts::Icon::Information);
    return false;
}

bool CMainFrame::WritePointFile() {
    if (!CheckHasData())
        return false;
    StripExtension(m_currentPath);
    m_currentPath += pointFileExtension(m_settings.outputFormat);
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
        m_prompts->message(this, FileText::notSaved.in(m_settings.language), ProductName(),
                           UserPrompts::Buttons::Ok, UserPrompts::Icon::Warning);
        UpdateTitle();
        SetTopRow();
        return false;
    }
    m_settings.lastFile = QFile::encodeName(m_currentPath);
    m_modified = false;
    UpdateTitle();
    AddToRecentFileList(m_currentPath);
    SetTopRow();
    return true;
}

void CMainFrame::ReadPointFile() {
    m_points.clear();
    m_topRow = 0;
    QFile file(m_currentPath);
    if (!m_currentPath.isEmpty() && file.open(QIODevice::ReadOnly)) {
        PointFileReading reading = readPointLines(file, commaRuleFor(m_currentPath));
        file.close();
        const Bilingual* error = nullptr;
        if (reading.outcome == PointFileReading::LetterFound)
            error = &FileText::letterInFile;
        else if (reading.outcome == PointFileReading::ReadFailed)
            error = &FileText::cantOpen;
        m_points = std::move(reading.points);
        if (error)
            m_prompts->message(this, error->in(m_settings.language), ProductName(),
                               UserPrompts::Buttons::Ok, UserPrompts::Icon::Error);
    }
    DrawPointList();
}
