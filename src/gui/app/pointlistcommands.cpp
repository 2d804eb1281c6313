#include "gui/app/mainframe.h"
#include "gui/readout/readoutbar.h"

#include <QTimer>

namespace {

// How long the delete button shows its closed mouth after a delete.
constexpr int deleteIconMs = 100;

} // namespace

void CMainFrame::OnTakeValue() {
    // Status 0 alone also holds before the first open, during the start-up
    // hold, when no value has been received: no point is taken then.
    if (m_acq.portStatus == PortReady && m_acq.portHandle == PortHandleState::Valid)
        AddPoint(m_acq.valueTexts());
    else
        DrawPointList();
}

void CMainFrame::AddPoint(const AxisTexts& valueTexts) {
    const int before = int(m_points.size());
    m_points.append(makePointLine(valueTexts, m_settings.axisCount));
    m_modified = true;
    // The new point goes to the lowest row once the list is longer than a page.
    m_topRow = before > m_pageSpan ? before - m_pageSpan : 0;
    SetTopRow();
}

void CMainFrame::DeleteLastPoint() {
    if (m_points.isEmpty())
        return;
    m_readoutBar->setDeleteIconDeleting(true);
    m_points.removeLast();
    const int count = int(m_points.size());
    m_cachedCount = count;
    m_modified = true;
    m_topRow = count > m_pageSpan ? count - m_pageSpan : 0;
    SetTopRow();
    // A timer, not a wait: keys and the acquisition's updates go on meanwhile.
    QTimer::singleShot(deleteIconMs, m_readoutBar,
                       [bar = m_readoutBar] { bar->setDeleteIconDeleting(false); });
}
