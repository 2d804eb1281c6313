#include "core/common/commandids.h"
#include "gui/app/mainframe.h"
#include "gui/listview/kelvotview.h"
#include "gui/readout/readoutbar.h"

#include <QAbstractSlider>
#include <QScrollBar>

void CMainFrame::DrawPointList() {
    const int count = int(m_points.size());
    m_cachedCount = count;
    m_readoutBar->setCounter(count);

    const QFontMetrics fm(m_view->font());
    const QSize area = m_view->listAreaSize();
    // Five average characters, or more once the numbers need it: from 1000 on
    // they would lose their first digit.
    const int numberWidth = std::max(5 * fm.averageCharWidth(),
                                     fm.horizontalAdvance(QString::number(count) + ": "));
    const PointListLayout layout = layoutPointList(
        area.width(), area.height(), fm.height() + fm.leading(), numberWidth, m_settings.axisCount);
    m_pageSpan = layout.pageSpan;
    m_view->showPoints(m_points, m_topRow, layout);
    UpdateTitle();
    if (count == 0)
        return;

    QScrollBar* bar = m_view->scrollBar();
    bar->setRange(0, count > 1 ? count - 1 : 1);
    bar->setPageStep(std::max(1, m_pageSpan));
}

void CMainFrame::SetTopRow() {
    if (m_topRow < 0)
        m_topRow = 0;
    // The count itself is allowed: the table then shows no point.
    if (m_topRow > m_cachedCount)
        m_topRow = m_cachedCount;
    m_view->scrollBar()->setValue(m_topRow);
    DrawPointList();
}

void CMainFrame::OnNavigate(int command) {
    switch (command) {
    case Cmd::LineDown: m_topRow += 1; break;
    case Cmd::LineUp: m_topRow -= 1; break;
    case Cmd::PageDown: m_topRow += m_pageSpan - 1; break;
    case Cmd::PageUp: m_topRow -= m_pageSpan - 1; break;
    default: return;
    }
    SetTopRow();
}

void CMainFrame::OnVScroll(int action, int position) {
    if (m_cachedCount > 0) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: OnNavigate(Cmd::LineDown); return;
        case QAbstractSlider::SliderSingleStepSub: OnNavigate(Cmd::LineUp); return;
        case QAbstractSlider::SliderPageStepAdd: OnNavigate(Cmd::PageDown); return;
        case QAbstractSlider::SliderPageStepSub: OnNavigate(Cmd::PageUp); return;
        case QAbstractSlider::SliderMove:
            m_topRow = position;
            SetTopRow();
            return;
        default: break;
        }
    }
    // Ignored (to top, to bottom, or nothing to scroll): the thumb stays
    // where the list is, though the slider has moved itself.
    m_view->scrollBar()->setValue(m_topRow);
}
