// A Kelvot document that takes points and is then killed: journalwriter
// <start-up directory> <points>. It prints "taken" when the points are in its
// list and waits for the end.

#include "core/record/pointdocument.h"
#include "core/settings/settings.h"
#include "scriptedprompts.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    Settings settings;
    settings.assign({2, 9600, "COM1", TextDecimalPoint, English, {}});
    ScriptedPrompts prompts;
    PointDocument document(settings, prompts);
    document.setStartDir(QString::fromLocal8Bit(argv[1]));
    document.newList();
    const int points = QByteArray(argv[2]).toInt();
    for (int n = 1; n <= points; ++n)
        document.addPoint({QByteArray::number(n), QByteArray::number(-n), "", ""});
    std::puts("taken");
    std::fflush(stdout);
    return app.exec();
}
