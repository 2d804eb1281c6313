/*
 * Adds points at the end of the list and removes them from there. Each change marks the list
 * modified and then calls SetTopRow() to refresh the display.
 */
#include "app/mainframe.h"

// Placeholder until the point list lands.
QByteArray makePointLine(const AxisTexts& texts, int axisCount) {
    QByteArrayList fields;
    // axisCount must not exceed the number of texts.
    for (int i = 0; i < axisCount; ++i)
        fields << texts[i];
    return fields.join(' ');
}

void CMainFrame::OnTakeValue() {
    if (m_acq.portStatus == PortReady)
        AddPoint(m_acq.valueTexts());
    else
        DrawPointList();
}

void CMainFrame::AddPoint(const AxisTexts& valueTexts) {
    m_points.append(makePointLine(valueTexts, m_settings.axisCount));
    m_modified = true;
    SetTopRow();
}

void CMainFrame::DeleteLastPoint() {
    // An empty list has nothing to remove and must not become modified.
    if (m_points.isEmpty())
        return;
    m_points.removeLast();
    m_modified = true;
    SetTopRow();
}
