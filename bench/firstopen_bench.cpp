// The first Open of a 1,000,000-point file in a freshly started Kelvot, as
// the operator meets it: the parent starts this program again as a child
// that runs Kelvot's normal start-up, presses Ctrl+O, picks the file in the
// real file dialog and reports the time from accepting the dialog until the
// program is idle again, its paints done. The floor is a copy of the same
// file in another fresh child: read and written in pieces of the reader's
// size, into fresh memory, with the file in the page cache for both. The
// two kinds of child run in turn; each figure is the median of the runs.

#include "gui/app/kelvotapp.h"
#include "windowbench.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int pointCount = 1'000'000;
constexpr int runs = 9;
constexpr double bound = 6.0;
// The point-file reader's piece size.
constexpr qint64 pieceSize = 1 << 18;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The processor time of this process so far, its threads and the kernel's
// work for it included.
double cpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// What a child measured: the time taken and the processor time spent.
struct Figures {
    double ms = 0;
    double cpuMs = 0;
};

bool writePointsFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    for (int n = 0; n < pointCount; ++n) {
        chunk += QByteArray::number(n * 0.001 - 500.0, 'f', 3) + " \t" +
                 QByteArray::number(n % 997 * 0.25, 'f', 3) + " \t" +
                 QByteArray::number(-n % 1013 * 0.125, 'f', 3) + " \t" +
                 QByteArray::number(n % 360, 'f', 3) + "\r\n";
        if (chunk.size() > (1 << 20) && file.write(std::exchange(chunk, {})) < 0)
            return false;
    }
    return file.write(chunk) == chunk.size();
}

QMainWindow* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QMainWindow*>(w))
            return window;
    return nullptr;
}

// Once the file dialog is up and has listed its folder (the operator takes
// longer to pick a file), enters `path` as its file name and presses Enter;
// the clock starts there.
void acceptFileDialog(const QString& path, QElapsedTimer& clock, double& cpuStart) {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) {
        QTimer::singleShot(10, [&] { acceptFileDialog(path, clock, cpuStart); });
        return;
    }
    QTimer::singleShot(500, dialog, [dialog, &path, &clock, &cpuStart] {
        auto* name = qobject_cast<QLineEdit*>(dialog->focusWidget());
        if (!name)
            return dialog->reject();
        name->setText(path);
        cpuStart = cpuMs();
        clock.start();
        QTest::keyClick(name, Qt::Key_Return);
    });
}

// Kelvot's start-up in the current directory, then one Open; prints its time
// and processor time.
int openChild(int argc, char** argv, const QString& path) {
    KelvotApp app(argc, argv);
    if (!app.showMainWindow())
        return 1;
    QMainWindow* window = mainWindow();
    if (!window || !QTest::qWaitForWindowActive(window))
        return 1;
    settle();
    QElapsedTimer clock;
    double cpuStart = 0;
    acceptFileDialog(path, clock, cpuStart);
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    settle();
    const double ms = msSince(clock);
    if (!clock.isValid() || !window->windowTitle().contains(QFileInfo(path).fileName()))
        return 1;
    std::printf("%.3f %.3f\n", ms, cpuMs() - cpuStart);
    window->close();
    return 0;
}

// A copy of the file in pieces of the reader's size; prints its time and processor time.
int copyChild(const QString& path) {
    QFile in(path);
    QFile out(path + ".copy");
    // Into a new file, as a copy is made: emptying an old one costs more than the copy.
    out.remove();
    const double cpuStart = cpuMs();
    QElapsedTimer clock;
    clock.start();
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return 1;
    QByteArray piece(pieceSize, Qt::Uninitialized);
    qint64 n;
    while ((n = in.read(piece.data(), pieceSize)) > 0)
        if (out.write(piece.constData(), n) != n)
            return 1;
    out.close();
    const double ms = msSince(clock);
    if (n < 0 || out.size() != in.size())
        return 1;
    std::printf("%.3f %.3f\n", ms, cpuMs() - cpuStart);
    return 0;
}

std::optional<Figures> runChild(const QString& dir, const QString& kind, const QString& path) {
    QProcess child;
    child.setWorkingDirectory(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // A per-user store of the run's own, and no real serial port.
    env.insert("XDG_CONFIG_HOME", dir + "/config");
    env.insert("KELVOT_COM1", "/nonexistent/kelvot-bench");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {kind, path});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> words = child.readAllStandardOutput().simplified().split(' ');
    bool msOk = false;
    bool cpuOk = false;
    const Figures figures{words.value(0).toDouble(&msOk), words.value(1).toDouble(&cpuOk)};
    return msOk && cpuOk ? std::optional<Figures>(figures) : std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && QByteArray(argv[1]) == "--open")
        return openChild(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && QByteArray(argv[1]) == "--copy")
        return copyChild(QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("points.txt");
    QFile cfg(dir.filePath("Kelvot.cfg"));
    if (!dir.isValid() || !writePointsFile(path) || !cfg.open(QIODevice::WriteOnly))
        return 1;
    cfg.write("Axis:        4\nBaud:        9600\nPort:        COM1\nFormat:      0\n"
              "Language:    E\nLastFile:    \n");
    cfg.close();

    std::vector<double> opens, copies, ratios, openCpu, copyCpu, cpuRatios;
    for (int i = -1; i < runs; ++i) { // the first pair warms the caches
        const std::optional<Figures> copy = runChild(dir.path(), "--copy", path);
        const std::optional<Figures> open = runChild(dir.path(), "--open", path);
        if (!copy || !open) {
            std::printf("failed\n");
            return 1;
        }
        if (i < 0)
            continue;
        copies.push_back(copy->ms);
        opens.push_back(open->ms);
        ratios.push_back(open->ms / copy->ms);
        copyCpu.push_back(copy->cpuMs);
        openCpu.push_back(open->cpuMs);
        cpuRatios.push_back(open->cpuMs / copy->cpuMs);
    }
    const double ratio = median(ratios);
    std::printf("first Open of %d four-axis points, %.1f MB, in a fresh process through the file "
                "dialog, until idle (%d runs)\n",
                pointCount, double(QFileInfo(path).size()) / 1e6, runs);
    std::printf("  Open: median %.1f ms (min %.1f, max %.1f), processor %.1f ms; copy in a fresh "
                "process: median %.1f ms (min %.1f, max %.1f), processor %.1f ms\n",
                median(opens), *std::min_element(opens.begin(), opens.end()),
                *std::max_element(opens.begin(), opens.end()), median(openCpu), median(copies),
                *std::min_element(copies.begin(), copies.end()),
                *std::max_element(copies.begin(), copies.end()), median(copyCpu));
    std::printf("  Open against the copy, pair by pair: median %.1fx (bound %.0fx)%s; in processor "
                "time %.1fx\n",
                ratio, bound, ratio <= bound ? "" : "  OVER", median(cpuRatios));
    return 0;
}
