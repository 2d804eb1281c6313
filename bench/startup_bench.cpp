// Time from process start to the main window shown, offscreen.
// The parent starts this program again as a child that runs Kelvot's normal
// start-up and reports the moment its window is exposed. Given the path of
// this benchmark from another build, it runs the two in turn and prints the
// ratio pair by pair, which holds when the machine's speed drifts.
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

// The median start-up this program had when its start-up was last tuned.
constexpr double boundMs = 60;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int runChild(int argc, char** argv) {
    KelvotApp app(argc, argv);
    if (!app.showMainWindow())
        return 1;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<MainFrame*>(w);
            frame && QTest::qWaitForWindowExposed(frame)) {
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
    // A per-user store of the run's own: what a user last left shown (the plot)
    // changes what a start draws.
    env.insert("XDG_CONFIG_HOME", dir + "/config");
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

    const QString self = QCoreApplication::applicationFilePath();
    const QString other = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int runs = 11;
    std::vector<double> times, otherTimes, ratios;
    measureOnce(self, dir.path()); // warm the caches
    if (!other.isEmpty())
        measureOnce(other, dir.path());
    for (int i = 0; i < runs; ++i) {
        times.push_back(measureOnce(self, dir.path()));
        if (!other.isEmpty()) {
            otherTimes.push_back(measureOnce(other, dir.path()));
            ratios.push_back(times.back() / otherTimes.back());
        }
    }
    const double med = median(times);
    std::printf("start-up to main window shown (offscreen, %d runs): median %.1f ms, min %.1f ms, "
                "max %.1f ms; %.2fx the bound of %.0f ms\n",
                runs, med, *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()), med / boundMs, boundMs);
    if (!other.isEmpty())
        std::printf("%s: median %.1f ms; this one against it pair by pair: median %.2fx\n",
                    qPrintable(other), median(otherTimes), median(ratios));
    return 0;
}
