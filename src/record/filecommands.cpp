/*
 * Keeps the path, the modified flag and the points of the current list, with the window title
 * built from the first two. A new list resets this state, and closing withdraws a hold and
 * requests a stop before ShutDown().
 */
#include "app/mainframe.h"
#include "app/recentfile.h"

// File commands; those not yet built are placeholders.

QString CMainFrame::TitleText() const {
    // One arg() call fills both places, so a %1 inside the path is not replaced in turn.
    return QString("%1 - %2").arg(ProductName(), m_currentPath) + (m_modified ? " *" : "");
}

void CMainFrame::UpdateTitle() { setWindowTitle(TitleText()); }

void CMainFrame::AddToRecentFileList(const QString& path) {
    m_recentFile = path;
    storeRecentFile(path);
}

bool CMainFrame::ConfirmDiscard() { return true; }

void CMainFrame::OnFileNew() {
    if (!ConfirmDiscard())
        return;
    m_modified = false;
    m_currentPath = m_startDir + "Unnamed.txt";
    // Reads the flag and the path, so both must be set by now.
    UpdateTitle();
    m_points.clear();
    m_topRow = 0;
    DrawPointList();
}

void CMainFrame::OnFileOpen() {}
void CMainFrame::OnFileSave() {}
void CMainFrame::OnFileSaveAs() {}
void CMainFrame::OnLastFile() {}
bool CMainFrame::WritePointFile() { return false; }
void CMainFrame::ReadPointFile() {}
bool CMainFrame::CheckHasData() { return !m_points.isEmpty(); }

void CMainFrame::OnClose() {
    m_acq.holdRequested = false;
    m_acq.stopRequested = true;
    ShutDown();
}
