#pragma once

#include "acquisitiontestaccess.h"
#include "framefixture.h"
#include "gui/app/mainframe.h"

#include <QApplication>
#include <QTest>

// Starts the main window with the given axes and language, waits until the
// start-up hold has run out and then holds the acquisition thread again: a
// held cycle does nothing, so requests and the port status stay as a test
// sets them. The window is made active, as the keys need.
inline bool startHeld(FrameFixture& f, int axisCount, char language = 'E') {
    if (!f.start(settingsFileBytes(axisCount, "COM1", 9600, 0, language)))
        return false;
    if (!QTest::qWaitFor([&] { return !f.frame->acquisition().state().holdRequested; }, 10000))
        return false;
    AcquisitionTestAccess::state(f.frame->acquisition()).holdRequested = true;
    f.frame->activateWindow();
    return QTest::qWaitForWindowActive(f.frame.get());
}

// A key as the operator presses it: to whatever has the keyboard focus.
inline void pressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : window, Qt::Key(key), modifiers);
}
