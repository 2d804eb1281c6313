// A Kelvot window that measures the next part by a plan from a file and is
// then killed while it probes: planprober <start-up directory> <plan file>
// [save]. It opens the plan, starts a new list with File > New, takes the
// five points of the plan's edge L1, starts the circle C1 with F7 and takes
// two of its points; with "save" it saves the plan then, the open circle
// with it. It prints "probing" and waits for its end.

#include "measurewindow.h"
#include "testfiles.h"
#include "windowcontrols.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QString plan = QString::fromLocal8Bit(argv[2]);
    QDir::setCurrent(dir);
    if (!writeFile(QDir(dir).filePath("Kelvot.cfg"), settingsFileBytes(2)))
        return 3;
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs(prompts);
    std::unique_ptr<MainFrame> frame =
        createMainFrame(&dialogs, [] { return QList<PresentPort>(); });
    if (!frame)
        return 4;
    frame->show();
    // Held once the start-up hold is over, so that the readout stays as set.
    if (!QTest::qWaitForWindowExposed(frame.get()) ||
        !QTest::qWaitFor([&] { return !frame->acquisition().state().holdRequested; }, 30000))
        return 5;
    AcquisitionTestAccess::state(frame->acquisition()).holdRequested = true;
    frame->activateWindow();
    if (!QTest::qWaitForWindowActive(frame.get()))
        return 6;
    const auto take = [&](double x, double y) {
        setReadout(*frame, x, y);
        pressKey(frame.get(), Qt::Key_Return);
    };

    prompts.openAnswers = {plan};
    commandAction(*frame, "planOpen")->trigger();
    pressKey(frame.get(), Qt::Key_N, Qt::ControlModifier);
    for (int x = 0; x <= 40; x += 10)
        take(x, 0.001 * x);
    pressKey(frame.get(), Qt::Key_F7);
    take(25, 15);
    take(20, 20);
    if (argc > 3 && QByteArray(argv[3]) == "save") {
        prompts.saveAnswers = {plan};
        commandAction(*frame, "planSave")->trigger();
    }
    std::printf("probing\n");
    std::fflush(stdout);
    return app.exec();
}
