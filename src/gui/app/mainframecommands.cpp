#include "core/common/commandids.h"
#include "core/common/product.h"
#include "core/common/texts.h"
#include "core/common/userstore.h"
#include "core/record/filefilter.h"
#include "core/settings/settingscommands.h"
#include "gui/app/aboutdlg.h"
#include "gui/app/mainframe.h"
#include "gui/common/widgetprompts.h"
#include "gui/listview/kelvotview.h"
#include "gui/plot/plotview.h"
#include "gui/readout/readoutbar.h"

#include <QDockWidget>
#include <QFile>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <clocale>

namespace {

// How long the delete button shows its closed mouth after a delete.
constexpr int deleteIconMs = 100;

bool belongsTo(const QAction* action, const QObject* menuBar) {
    const QObject* p = action->parent();
    while (p && p != menuBar)
        p = p->parent();
    return p;
}

void setCheck(QAction* action, bool checked) {
    action->setCheckable(true);
    action->setChecked(checked);
}

} // namespace

void CMainFrame::OnCommand(int id) {
    if (const std::optional<SettingChange> change = runSettingsCommand(m_settings, id))
        OnSettingChange(*change);
    else
        RunCommand(id);
}

void CMainFrame::RunCommand(int id) {
    if (id >= Cmd::PresentPortFirst && id <= Cmd::PresentPortLast) {
        OnPresentPort(id - Cmd::PresentPortFirst);
        return;
    }
    switch (id) {
    case Cmd::TakeValue: OnTakeValue(); break;
    case Cmd::ZeroX: OnZeroAxis(AxisX); break;
    case Cmd::ZeroY: OnZeroAxis(AxisY); break;
    case Cmd::ZeroZ: OnZeroAxis(AxisZ); break;
    case Cmd::ZeroW: OnZeroAxis(AxisW); break;
    case Cmd::ZeroAll: m_acquisition.state().zeroAllRequest = true; break;
    case Cmd::DeleteLast: m_document.DeleteLastPoint(); break;
    case Cmd::LineDown:
    case Cmd::LineUp:
    case Cmd::PageDown:
    case Cmd::PageUp: m_view->OnNavigate(id); break;
    case Cmd::FileNew:
    case Cmd::StdFileNew: m_document.OnFileNew(); break;
    case Cmd::FileOpen:
    case Cmd::StdFileOpen: m_document.OnFileOpen(); break;
    case Cmd::FileSave:
    case Cmd::StdFileSave: m_document.OnFileSave(); break;
    case Cmd::FileSaveAs:
    case Cmd::StdFileSaveAs: m_document.OnFileSaveAs(); break;
    case Cmd::RecentFile: m_document.OnLastFile(); break;
    case Cmd::Quit: close(); break;
    case Cmd::About: OnAbout(); break;
    case Cmd::ViewToolbar: m_toolBar->setVisible(!m_toolBar->isVisible()); break;
    case Cmd::ViewStatusBar: statusBar()->setVisible(!statusBar()->isVisible()); break;
    case Cmd::ViewPlot: ShowPlot(m_plotDock->isHidden()); break;
    default: break;
    }
}

// A new port or rate reaches the line through a reopen; a number of axes,
// changed or not, rebuilds the readout bar and the list.
void CMainFrame::OnSettingChange(const SettingChange& change) {
    if (change.reopenPort)
        m_acquisition.state().reopenRequested = true;
    if (change.axes) {
        SetReadoutState(true);
        m_view->DrawPointList();
        m_plot->setAxisCount(m_settings.axisCount);
    }
    if (change.language)
        ApplyLanguage();
}

void CMainFrame::UpdateCommandUI(QAction* action) {
    const int id = action->data().toInt();
    if (const std::optional<bool> checked = settingsCommandChecked(m_settings, id)) {
        setCheck(action, *checked);
        return;
    }
    const int present = id - Cmd::PresentPortFirst;
    if (present >= 0 && present < m_presentPorts.size()) {
        setCheck(action, m_settings.portName() == QFile::encodeName(m_presentPorts[present].device));
        return;
    }
    switch (id) {
    case Cmd::ViewToolbar: setCheck(action, m_toolBar && m_toolBar->isVisible()); break;
    case Cmd::ViewStatusBar: setCheck(action, statusBar()->isVisible()); break;
    case Cmd::ViewPlot: setCheck(action, !m_plotDock->isHidden()); break;
    case Cmd::RecentFile: {
        const QString& recent = m_document.recentFile();
        const Language language = belongsTo(action, m_germanMenu) ? German : English;
        action->setText(recent.isEmpty() ? Text::lastFile.in(language) : abbreviatePath(recent));
        action->setEnabled(!recent.isEmpty());
        break;
    }
    default: break;
    }
}

void CMainFrame::ApplyLanguage() {
    QMenuBar* target = m_settings.language == German ? m_germanMenu : m_englishMenu;
    if (target != m_installedMenu) {
        InstallMenuBar(target);
        setProcessLocale(m_settings.language);
        m_readoutBar->setCaptions(m_settings.language);
    }
    m_plot->setLanguage(m_settings.language);
    m_plotDock->setWindowTitle(PlotText::title.in(m_settings.language));
    std::setlocale(LC_NUMERIC, "C"); // numbers always with a decimal point
    update();
}

void CMainFrame::SetReadoutState(bool active) {
    m_readoutBar->setActive(active, m_settings.axisCount);
}

void CMainFrame::OnTakeValue() {
    if (m_acquisition.readyForPoint())
        m_document.AddPoint(m_acquisition.state().valueTexts());
    else
        m_view->DrawPointList();
}

// A port present on the machine is stored by its device path.
void CMainFrame::OnPresentPort(int index) {
    if (index < m_presentPorts.size())
        OnSettingChange(choosePort(m_settings, QFile::encodeName(m_presentPorts[index].device)));
}

void CMainFrame::OnZeroAxis(int axis) {
    // Z and W are requested only when they are in use; X and Y always.
    if (axis <= AxisY || m_settings.axisCount > axis)
        m_acquisition.state().zeroRequest[axis] = true;
}

void CMainFrame::FlashDeleteIcon() {
    m_readoutBar->setDeleteIconDeleting(true);
    // A timer, not a wait: keys and the acquisition's updates go on meanwhile.
    QTimer::singleShot(deleteIconMs, m_readoutBar,
                       [bar = m_readoutBar] { bar->setDeleteIconDeleting(false); });
}

void CMainFrame::ShowAxisReadout(int axis, const QByteArray& text) {
    if (m_acquisition.state().stopRequested)
        return;
    m_readoutBar->setAxisText(axis, text);
    m_plot->setReadout(axis, text);
}

// A docked plot widens the window by its width, so that the list and the
// readout bar keep theirs; hiding it gives the width back. Whether it is
// shown is kept for the next start.
void CMainFrame::ShowPlot(bool show) {
    const int separator = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);
    const int added = m_plotDock->isFloating() ? 0
                      : show                  ? m_plotDock->sizeHint().width() + separator
                                              : -(m_plotDock->width() + separator);
    m_plotDock->setVisible(show);
    storePlotShown(show);
    if (!added)
        return;
    const QRect screen = this->screen()->availableGeometry();
    const QRect frame = frameGeometry();
    const int width = std::min(frame.width() + added, screen.width());
    const int left = std::clamp(frame.x() - (width - frame.width()) / 2, screen.left(),
                                screen.right() + 1 - width);
    resize(width - (frame.width() - geometry().width()), height());
    move(left, frame.y());
}

void CMainFrame::OnSavePlot(const QString& format) {
    const Language language = m_settings.language;
    const Bilingual& filter = format == "svg" ? PlotText::svgFilter : PlotText::pngFilter;
    const QString path = m_prompts.saveFileName(PlotText::saveTitle.in(language),
                                                qtFileFilter(filter.in(language)),
                                                m_startDir + "Kelvot." + format);
    if (!path.isEmpty() && !m_plot->saveImage(path))
        m_prompts.message(PlotText::notSaved.in(language), Product::name,
                          UserPrompts::Buttons::Ok, UserPrompts::Icon::Warning);
}

void CMainFrame::OnAbout() {
    CAboutDlg about(m_settings.language, this);
    m_prompts.execDialog(about);
}
