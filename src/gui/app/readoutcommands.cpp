#include "gui/app/mainframe.h"
#include "gui/readout/readoutbar.h"

void CMainFrame::SetReadoutState(bool active) {
    const int n = m_settings.axisCount;
    m_readoutBar->setTakeIconActive(active);
    for (int axis = AxisX; axis <= AxisW; ++axis)
        m_readoutBar->setAxisLabelEnabled(axis, active && n > axis);
}

void CMainFrame::OnZeroAxis(int axis) {
    // Z and W are requested only when they are in use; X and Y always.
    if (axis <= AxisY || m_settings.axisCount > axis)
        m_acq.zeroRequest[axis] = true;
}

void CMainFrame::OnZeroAll() { m_acq.zeroAllRequest = true; }
