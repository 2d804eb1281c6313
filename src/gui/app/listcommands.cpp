/*
 * Creates the keyboard actions for the point list and ties the readout bar's buttons to the same
 * actions, so that a key and a click end in the same handler. From there control parts: taking a
 * point passes through takePoint, which moves values from the acquisition to the document,
 * deleting goes straight to the document, zeroing to the acquisition, and scrolling, selecting and
 * copying to the list view. Tables pair similar commands with the axis or step that their shared
 * call receives.
 */
#include "gui/app/listcommands.h"

#include "core/device/acquisition.h"
#include "core/record/pointdocument.h"
#include "core/settings/settings.h"
#include "gui/app/connectionpane.h"
#include "gui/listview/pointlistview.h"
#include "gui/readout/readoutbar.h"

#include <QAction>
#include <QFile>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>

namespace {

// The take command without a controller that answers: the port and its
// state as the connection indicator shows it, such as "not present".
constexpr Bilingual takeNoConnection{"Kein Punkt übernommen, %1: %2", "No point taken, %1: %2"};

// A button of the bar triggers its command and shows the command's prompt.
void bindButton(QPushButton* button, QAction* action) {
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // The prompt is copied as it stands at this moment, so the action has to be complete before it
    // is bound.
    button->setStatusTip(action->statusTip());
}

} // namespace

// The readout bar is needed only while its buttons are bound and is not kept. The other objects
// are held by reference or pointer and must outlive this one.
ListCommands::ListCommands(QMainWindow* window, Acquisition& acquisition, PointDocument& document,
                           PointListView* view, ReadoutBar* bar, const ConnectionPane* connection,
                           const Settings& settings)
    : CommandArea(window), m_acquisition(acquisition), m_document(document), m_view(view),
      m_connection(connection), m_settings(settings) {
    addTakeAndDelete(bar);
    addZeroes(bar);
    addListKeys();
}

void ListCommands::addTakeAndDelete(ReadoutBar* bar) {
    // Return and the keypad's Enter are different key codes in Qt, so both are listed.
    QAction* take = add(nullptr, {"take",
                                  {},
                                  {"Wert übernehmen (ENTER)", "Add current positions (ENTER)"},
                                  {Qt::Key_Return, Qt::KeypadModifier | Qt::Key_Enter}});
    connect(take, &QAction::triggered, this, &ListCommands::takePoint);
    bindButton(bar->takeButton(), take);

    // The prompt names only Ctrl+Backspace, but 4 on the keypad deletes the last point too. The
    // keypad modifier keeps the 4 of the main row out of it.
    QAction* deleteLast = add(
        nullptr, {"deleteLast",
                  {},
                  {"Letzten Wert löschen (STRG+BCKSPACE)", "Delete last value (CTRL+BACKSPACE)"},
                  {Qt::ControlModifier | Qt::Key_Backspace, Qt::KeypadModifier | Qt::Key_4}});
    connect(deleteLast, &QAction::triggered, &m_document, &PointDocument::deleteLastPoint);
    bindButton(bar->deleteButton(), deleteLast);
}

// A request only: the acquisition zeroes the axis in its next cycle, and
// only an axis in use.
void ListCommands::addZeroes(ReadoutBar* bar) {
    // Indexed by axis number: the rows must stand in the order of the axis constants from AxisX to
    // AxisW. With two rows swapped, a key would zero the other one's axis.
    const Command zeroes[AxisCount] = {
        {"zeroX", {}, {"Nullen der X-Achse ('X')", "Zero of X-axis ('X')"}, {Qt::Key_X}},
        {"zeroY", {}, {"Nullen der Y-Achse ('Y')", "Zero of Y-axis ('Y')"}, {Qt::Key_Y}},
        {"zeroZ", {}, {"Nullen der Z-Achse ('Z')", "Zero of Z-axis ('Z')"}, {Qt::Key_Z}},
        {"zeroW", {}, {"Nullen der W-Achse ('W')", "Zero of W-axis ('W')"}, {Qt::Key_W}},
    };
    for (int axis = AxisX; axis <= AxisW; ++axis) {
        QAction* zero = add(nullptr, zeroes[axis]);
        // The axis is captured by value, because the loop variable is gone by the time the action
        // fires.
        connect(zero, &QAction::triggered, this, [this, axis] { m_acquisition.requestZero(axis); });
        bindButton(bar->zeroButton(axis), zero);
    }
    QAction* zeroAll = add(nullptr, {"zeroAll",
                                     {},
                                     {"Nullen aller Achsen ('0')", "Zero all axes ('0')"},
                                     {Qt::Key_0, Qt::KeypadModifier | Qt::Key_0}});
    connect(zeroAll, &QAction::triggered, &m_acquisition, &Acquisition::requestZeroAll);
    bindButton(bar->zeroAllButton(), zeroAll);
}

// The arrow and page keys scroll; with Shift, and with Home and End, they
// choose points from the anchor; Ctrl+C copies the chosen rows.
void ListCommands::addListKeys() {
    const std::pair<Command, ListStep> steps[] = {
        {{"lineDown", {}, {}, {Qt::Key_Down}}, ListStep::LineDown},
        {{"lineUp", {}, {}, {Qt::Key_Up}}, ListStep::LineUp},
        {{"pageDown", {}, {}, {Qt::Key_PageDown}}, ListStep::PageDown},
        {{"pageUp", {}, {}, {Qt::Key_PageUp}}, ListStep::PageUp},
    };
    // The table is local to this method, so each lambda holds its own copy of the step. The view
    // is also the connection's context object, so the connection ends with it.
    for (const auto& [command, step] : steps)
        connect(add(nullptr, command), &QAction::triggered, m_view,
                [view = m_view, step] { view->navigate(step); });

    // The same steps as above, but handed to extendSelection: Down calls navigate(LineDown) and
    // scrolls, while Shift+Down calls extendSelection(LineDown) and chooses points. First and Last
    // occur only in this table.
    const std::pair<Command, ListStep> choices[] = {
        {{"selectLineDown",
          {},
          {"Auswahl um einen Punkt nach unten erweitern (UMSCHALT+AB)",
           "Extend the selection one point down (SHIFT+DOWN)"},
          {Qt::ShiftModifier | Qt::Key_Down}},
         ListStep::LineDown},
        {{"selectLineUp",
          {},
          {"Auswahl um einen Punkt nach oben erweitern (UMSCHALT+AUF)",
           "Extend the selection one point up (SHIFT+UP)"},
          {Qt::ShiftModifier | Qt::Key_Up}},
         ListStep::LineUp},
        {{"selectPageDown",
          {},
          {"Auswahl um eine Seite nach unten erweitern (UMSCHALT+BILD AB)",
           "Extend the selection one page down (SHIFT+PAGE DOWN)"},
          {Qt::ShiftModifier | Qt::Key_PageDown}},
         ListStep::PageDown},
        {{"selectPageUp",
          {},
          {"Auswahl um eine Seite nach oben erweitern (UMSCHALT+BILD AUF)",
           "Extend the selection one page up (SHIFT+PAGE UP)"},
          {Qt::ShiftModifier | Qt::Key_PageUp}},
         ListStep::PageUp},
        {{"selectFirst",
          {},
          {"Auswahl bis zum ersten Punkt erweitern (UMSCHALT+POS1)",
           "Extend the selection to the first point (SHIFT+HOME)"},
          {Qt::ShiftModifier | Qt::Key_Home}},
         ListStep::First},
        {{"selectLast",
          {},
          {"Auswahl bis zum letzten Punkt erweitern (UMSCHALT+ENDE)",
           "Extend the selection to the last point (SHIFT+END)"},
          {Qt::ShiftModifier | Qt::Key_End}},
         ListStep::Last},
    };
    for (const auto& [command, step] : choices)
        connect(add(nullptr, command), &QAction::triggered, m_view,
                [view = m_view, step] { view->extendSelection(step); });

    QAction* copy = add(nullptr, {"copySelection",
                                  {},
                                  {"Ausgewählte Punkte als Text kopieren (STRG+C)",
                                   "Copy the selected points as text (CTRL+C)"},
                                  {Qt::ControlModifier | Qt::Key_C}});
    connect(copy, &QAction::triggered, m_view, &PointListView::copySelection);
}

// Without a controller that answers no point is taken, and the status bar
// says so with the port and its state as the connection indicator shows it.
void ListCommands::takePoint() {
    // Readiness is checked before the state is read, so value texts enter the document only while
    // the acquisition reports that a point can be taken.
    if (m_acquisition.readyForPoint()) {
        m_document.addPoint(m_acquisition.state().valueTexts());
        return;
    }
    m_view->relayoutRows();
    // The port name is stored as bytes and decoded as a file name for display. Both places are
    // filled by one arg call, so a percent sign in the port name is not taken for a placeholder.
    // For a port /dev/ttyS0 that is not present, the English text reads "No point taken,
    // /dev/ttyS0: not present". Without a timeout it stays until it is cleared or replaced.
    window()->statusBar()->showMessage(
        takeNoConnection.in(m_settings.language)
            .arg(QFile::decodeName(m_settings.portName()), m_connection->stateText()));
}
