#pragma once

#include "acquisitionthreads.h"
#include "gui/app/mainframe.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>

// Every item of the Settings popup, in menu order, named by its setting and
// the value as the settings file writes it.
inline const QStringList settingsItems = {
    "portCOM1",  "portCOM2",   "portCOM3",  "portCOM4",  "portCOM5", "portCOM6",  "portCOM7",
    "portCOM8",  "baud1200",   "baud2400",  "baud4800",  "baud9600", "baud19200", "baud38400",
    "baud57600", "baud115200", "format0",   "format1",   "format2",  "axes1",     "axes2",
    "axes3",     "axes4",      "languageE", "languageD",
};

// Lets every popup of the bar update its items, as it does before it is shown,
// and returns the settings items for which `test` holds, in menu order.
inline QStringList settingsItemsWhere(QMenuBar* bar, const std::function<bool(QAction*)>& test) {
    QHash<QString, QAction*> actions;
    for (QMenu* menu : bar->findChildren<QMenu*>()) {
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (!action->menu() && !action->isSeparator())
                actions.insert(action->objectName(), action);
    }
    QStringList result;
    for (const QString& name : settingsItems)
        if (actions.contains(name) && test(actions.value(name)))
            result.append(name);
    return result;
}

inline QStringList checkedSettingsItems(QMenuBar* bar) {
    return settingsItemsWhere(bar, [](QAction* a) { return a->isChecked(); });
}

// Ends the acquisition thread, so that nothing but the commands under test
// touches the reopen request.
inline bool stopAcquisition(MainFrame& frame) {
    frame.acquisition().stop();
    return QTest::qWaitFor([&frame] { return runningThreads(frame.acquisition()) == 0; }, 10000);
}
