// Time from process start to the main window shown, offscreen.
// The parent starts this program again as a child that runs Kelvot's normal
// start-up and reports the moment its window is exposed.
#include "gui/app/kelvotapp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int runChild(int argc, char** argv) {
    CKelvotApp app(argc, argv);
    if (!app.InitInstance())
        return 1;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<CMainFrame*>(w); frame && QTest::qWaitForWindowExposed(frame)) {
            std::puts("shown");
            std::fflush(stdout);
            frame->close();
            return 0;
        }
    return 1;
}

double measureOnce(const QString& program, const QString& dir) {
    QProcess child;
    child.setWorkingDirectory(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    child.start(program, {"--child"});
    while (child.waitForReadyRead(30000))
        if (child.readAllStandardOutput().contains("shown"))
            break;
    const double ms = timer.nsecsElapsed() / 1e6;
    child.waitForFinished(30000);
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--child")
        return runChild(argc, argv);

    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QFile cfg(dir.filePath("Kelvot.cfg"));
    if (!cfg.open(QIODevice::WriteOnly))
        return 1;
    cfg.write("Axis:        4\nBaud:        9600\nPort:        COM1\nFormat:      0\n"
              "Language:    E\nLastFile:    \n");
    cfg.close();

    const int runs = 11;
    std::vector<double> times;
    measureOnce(QCoreApplication::applicationFilePath(), dir.path()); // warm the caches
    for (int i = 0; i < runs; ++i)
        times.push_back(measureOnce(QCoreApplication::applicationFilePath(), dir.path()));
    std::sort(times.begin(), times.end());
    std::printf("start-up to main window shown (offscreen, %d runs): median %.1f ms, min %.1f ms, "
                "max %.1f ms\n",
                runs, times[runs / 2], times.front(), times.back());
    return 0;
}
