#pragma once

#include "gui/app/mainframe.h"
#include "gui/readout/readoutbar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

// The actions and controls of a started window, found by their object names.
// A name the window does not have stops the test with a message.

// A command's action: "fileNew", "zeroX", "portCOM1", "measureLine".
inline QAction* commandAction(const MainFrame& frame, const QString& name) {
    auto* action = frame.findChild<QAction*>(name);
    if (!action)
        qFatal("the window has no action \"%s\"", qPrintable(name));
    return action;
}

// A control of the readout bar: "takeButton", "zeroXButton", "labelX", "valueX", "counter".
template <typename Control = QWidget>
Control* barControl(const MainFrame& frame, const QString& name) {
    auto* control = frame.readoutBar()->findChild<Control*>(name);
    if (!control)
        qFatal("the readout bar has no control \"%s\"", qPrintable(name));
    return control;
}

// Every popup of the menu bar updates its items, as it does before it is shown.
inline void updateMenus(const MainFrame& frame) {
    for (QMenu* menu : frame.menuBar()->findChildren<QMenu*>())
        emit menu->aboutToShow();
}
