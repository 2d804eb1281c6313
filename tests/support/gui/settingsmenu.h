#pragma once

#include "acquisitionthreads.h"
#include "core/common/commandids.h"
#include "gui/app/mainframe.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>

// Every item of the Settings popup, in menu order.
inline const QList<int> settingsItems = {
    Cmd::Port1,
    Cmd::Port2,
    Cmd::Port3,
    Cmd::Port4,
    Cmd::Port5,
    Cmd::Port6,
    Cmd::Port7,
    Cmd::Port8,
    Cmd::Baud1200,
    Cmd::Baud2400,
    Cmd::Baud4800,
    Cmd::Baud9600,
    Cmd::Baud19200,
    Cmd::Baud38400,
    Cmd::Baud57600,
    Cmd::Baud115200,
    Cmd::FormatDecimalPoint,
    Cmd::FormatDecimalComma,
    Cmd::FormatExcelCsv,
    Cmd::Axes1,
    Cmd::Axes2,
    Cmd::Axes3,
    Cmd::Axes4,
    Cmd::LanguageEnglish,
    Cmd::LanguageGerman,
};

// Lets every popup of the bar update its items, as it does before it is shown,
// and returns the settings items for which `test` holds, in menu order.
inline QList<int> settingsItemsWhere(QMenuBar* bar, const std::function<bool(QAction*)>& test) {
    QHash<int, QAction*> actions;
    for (QMenu* menu : bar->findChildren<QMenu*>()) {
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (!action->menu() && !action->isSeparator())
                actions.insert(action->data().toInt(), action);
    }
    QList<int> result;
    for (int id : settingsItems)
        if (actions.contains(id) && test(actions.value(id)))
            result.append(id);
    return result;
}

inline QList<int> checkedSettingsItems(QMenuBar* bar) {
    return settingsItemsWhere(bar, [](QAction* a) { return a->isChecked(); });
}

// Ends the acquisition thread, so that nothing but the commands under test
// touches the reopen request.
inline bool stopAcquisition(MainFrame& frame) {
    frame.acquisition().stop();
    return QTest::qWaitFor([&frame] { return runningThreads(frame.acquisition()) == 0; }, 10000);
}
