#include "app/mainframe.h"

// Placeholder until the display lands.
void CMainFrame::DrawPointList() { m_cachedCount = int(m_points.size()); }
void CMainFrame::SetTopRow() { DrawPointList(); }
void CMainFrame::OnNavigate(int) {}
void CMainFrame::OnVScroll(int, int) {}
