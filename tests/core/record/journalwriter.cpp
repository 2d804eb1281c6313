// A Kelvot document that takes points and is then killed: journalwriter
// <start-up directory> <points>. It prints "taken", the number of points and
// whether they are protected when the points are in its list; each line on
// its input takes that many points more. It then waits for the end.

#include "core/record/pointdocument.h"
#include "core/settings/settings.h"
#include "plainsettings.h"
#include "scriptedprompts.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    Settings settings;
    settings.assign(plainSettings());
    ScriptedPrompts prompts;
    PointDocument document(settings, prompts);
    document.setStartDir(QString::fromLocal8Bit(argv[1]));
    document.newList();
    int taken = 0;
    const auto take = [&](int points) {
        for (int n = taken + 1; n <= taken + points; ++n)
            document.addPoint({QByteArray::number(n), QByteArray::number(-n), "", ""});
        taken += points;
        std::printf("taken %d %s\n", taken,
                    document.journalProtected() ? "protected" : "unprotected");
        std::fflush(stdout);
    };
    take(QByteArray(argv[2]).toInt());
    char line[32];
    while (std::fgets(line, sizeof line, stdin))
        take(QByteArray(line).trimmed().toInt());
    return app.exec();
}
