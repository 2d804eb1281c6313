#pragma once

#include "core/record/pointdocument.h"
#include "core/settings/settings.h"
#include "plainsettings.h"
#include "scriptedprompts.h"

#include <QByteArray>
#include <QString>

// A Kelvot's document with plain settings and scripted prompts. A test's own
// fixture derives from it and calls start() in its constructor, so that the
// fixture's own members (signal spies) already see the start.
struct DocumentRun {
    // Puts the document in the start-up directory `dir`, after New.
    void start(const QString& dir) {
        settings.assign(plainSettings());
        document.setStartDir(dir + '/');
        document.newList();
    }
    // Takes points `from` to `to`, each at (n, -n).
    void take(int from, int to) {
        for (int n = from; n <= to; ++n)
            document.addPoint({QByteArray::number(n), QByteArray::number(-n), "", ""});
    }

    Settings settings;
    ScriptedPrompts prompts;
    PointDocument document{settings, prompts};
};
