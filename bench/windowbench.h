#pragma once

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

// What the benchmarks of the real main window share.

// A command's action in `window`, by its object name ("take", "fileOpen").
inline QAction* commandAction(const QObject& window, const char* name) {
    auto* action = window.findChild<QAction*>(name);
    if (!action)
        qFatal("the window has no action \"%s\"", name);
    return action;
}

inline double msSince(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

// Runs the event loop until every pending event, paints included, is handled.
inline void settle() {
    bool idle = false;
    QTimer::singleShot(0, [&] { idle = true; });
    while (!idle)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Keeps the window to the run, before the application starts: offscreen unless
// a platform is chosen, no real serial port, and the recent files and the
// plot's place in a store of the run's own in `dir`. False where `dir` could
// not be made.
inline bool keepWindowToTheRun(const QTemporaryDir& dir) {
    if (!dir.isValid())
        return false;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KELVOT_COM1", "/nonexistent/kelvot-bench");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
    return true;
}
