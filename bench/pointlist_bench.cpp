// The point list at 1,000,000 four-axis points (and at 1000 for comparison).
//
// The store: the memory it takes beyond its text, read from a file and built
// one point at a time, against its bound.
//
// The real main window holding the list: Open and Save As of the file until
// the program is idle again, against cp (and cp followed by fsync) of the
// same file in the same run; the first change after the Open, which writes
// the whole list to the journal; one take, one delete and one page scroll,
// each with its redraw and paint, against 1 ms. Takes and deletes are timed
// twice: as the program runs them, with the journal record flushed to the
// disk, and in a window whose journal cannot be written, which leaves out
// the journal's part. Last, what the plot costs once it is shown.

#include "acquisitiontestaccess.h"
#include "core/common/filesync.h"
#include "core/record/pointfile.h"
#include "core/settings/settingsfile.h"
#include "gui/app/kelvotapp.h"
#include "gui/app/mainframe.h"
#include "gui/common/widgetprompts.h"
#include "gui/listview/pointlistview.h"
#include "windowbench.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr int repeats = 200;
constexpr int fileRounds = 5;

AxisTexts valuesOf(qint64 n) {
    return {QByteArray::number(n * 0.001 - 500.0, 'f', 3),
            QByteArray::number(n % 997 * 0.25, 'f', 3),
            QByteArray::number(-n % 1013 * 0.125, 'f', 3), QByteArray::number(n % 360, 'f', 3)};
}

QByteArray lineOf(qint64 n) {
    const AxisTexts v = valuesOf(n);
    return v[0] + ' ' + v[1] + ' ' + v[2] + ' ' + v[3];
}

// Bytes the C library has handed out, in its heap and in mappings of their
// own; 0 where it cannot tell.
double heapInUse() {
#ifdef __GLIBC__
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Answers every question with No, opens `openPath` and saves as `savePath`.
class BenchPrompts : public DialogPrompts {
  public:
    QString openPath;
    QString savePath;

    Answer message(const QString&, const QString&, Buttons buttons, Icon) override {
        return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
    }
    QString openFileName(const QString&, const QString&, const QString&) override {
        return openPath;
    }
    QString saveFileName(const QString&, const QString&, const QString&) override {
        return savePath;
    }
    int execDialog(QDialog&) override { return 0; }
};

bool writePointsFile(const QString& path, int points) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    for (int n = 0; n < points; ++n) {
        const AxisTexts v = valuesOf(n);
        chunk += v[0] + " \t" + v[1] + " \t" + v[2] + " \t" + v[3] + "\r\n";
        if (chunk.size() > (1 << 20) && file.write(std::exchange(chunk, {})) < 0)
            return false;
    }
    return file.write(chunk) == chunk.size();
}

// The median time of cp, or of cp followed by fsync of the copy.
double copyMs(const QString& path, bool durable) {
    const QString copy = path + ".copy";
    std::vector<double> ms;
    for (int i = 0; i < fileRounds; ++i) {
        QFile::remove(copy);
        QElapsedTimer clock;
        clock.start();
        QProcess::execute("cp", {path, copy});
        QFile file(copy);
        if (durable && file.open(QIODevice::ReadWrite))
            syncFile(file);
        ms.push_back(msSince(clock));
    }
    QFile::remove(copy);
    return median(ms);
}

void reportRatio(const char* what, double ms, double floorMs, const char* floorName, double bound) {
    std::printf("  %-36s %8.1f ms = %5.1fx %s (bound %.0fx)%s\n", what, ms, ms / floorMs, floorName,
                bound, ms / floorMs <= bound ? "" : "  OVER");
}

void storeMemory(const QString& path, int points) {
    const double lineBytes = double(lineOf(points - 1).size());
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const double before = heapInUse();
        const PointFileReading reading = readPointLines(file, CommaRule::DecimalMark);
        const double text = double(QFileInfo(path).size() - 2 * reading.points.size());
        std::printf("  store read from the file: %5.1f bytes per point beyond its text "
                    "(bound 16)\n",
                    (heapInUse() - before - text) / points);
    }
    const double before = heapInUse();
    PointList list;
    double text = 0;
    for (int n = 0; n < points; ++n) {
        const QByteArray line = lineOf(n);
        list.append(line);
        text += line.size();
    }
    std::printf("  store built point by point: %5.1f bytes per point beyond its text "
                "(bound 16; lines of about %.0f bytes)\n",
                (heapInUse() - before - text) / points, lineBytes);
}

// Runs `step` `repeats` times, each until the program is idle again, its
// paints done; returns the median in microseconds and prints it with the slowest.
double timeSteps(const char* name, const std::function<void(int)>& step) {
    std::vector<double> us;
    QElapsedTimer clock;
    for (int i = 0; i < repeats; ++i) {
        clock.start();
        step(i);
        settle();
        us.push_back(double(clock.nsecsElapsed()) / 1000.0);
    }
    const double med = median(us);
    std::printf("  %-36s median %7.1f us = %4.2fx the bound of 1 ms  max %8.1f us\n", name, med,
                med / 1000, *std::max_element(us.begin(), us.end()));
    return med;
}

struct StepTimes {
    double take = 0;
    double remove = 0;
};

StepTimes takeAndDelete(MainFrame& frame) {
    AcquisitionState& state = AcquisitionTestAccess::state(frame.acquisition());
    state.holdRequested = true; // the cycle leaves the state as set here
    state.portHandle = PortHandleState::Valid;
    state.portStatus = PortStatus();
    QAction* take = commandAction(frame, "take");
    QAction* deleteLast = commandAction(frame, "deleteLast");
    StepTimes times;
    times.take = timeSteps("take (append, redraw, paint)", [&](int i) {
        for (int axis = AxisX; axis <= AxisW; ++axis)
            state.setValueText(axis, valuesOf(i)[axis]);
        take->trigger();
    });
    times.remove =
        timeSteps("delete last (remove, redraw, paint)", [&](int) { deleteLast->trigger(); });
    return times;
}

std::unique_ptr<MainFrame> startFrame(const QString& dir, BenchPrompts& prompts) {
    QDir::setCurrent(dir);
    SettingsValues settings;
    settings.axisCount = 4;
    writeSettingsFile(settingsFilePath(dir + '/'), settings);
    std::unique_ptr<MainFrame> frame = createMainFrame(&prompts);
    if (frame) {
        frame->show();
        settle();
    }
    return frame;
}

// Opens the file `fileRounds` times; the median time until idle.
double openMs(MainFrame& frame, BenchPrompts& prompts, const QString& path) {
    prompts.openPath = path;
    QAction* open = commandAction(frame, "fileOpen");
    std::vector<double> ms;
    for (int i = 0; i < fileRounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        open->trigger();
        settle();
        ms.push_back(msSince(clock));
    }
    return median(ms);
}

double saveAsMs(MainFrame& frame, BenchPrompts& prompts, const QString& dir) {
    QAction* saveAs = commandAction(frame, "fileSaveAs");
    std::vector<double> ms;
    for (int i = 0; i < fileRounds; ++i) {
        prompts.savePath = QDir(dir).filePath(QString("saved-%1.txt").arg(i));
        QElapsedTimer clock;
        clock.start();
        saveAs->trigger();
        settle();
        ms.push_back(msSince(clock));
        QFile::remove(prompts.savePath);
    }
    return median(ms);
}

bool measure(const QString& dir, int points) {
    const QString path = QDir(dir).filePath(QString("points-%1.txt").arg(points));
    if (!writePointsFile(path, points))
        return false;
    std::printf("%d points, 4 axes, a file of %.1f MB\n", points,
                double(QFileInfo(path).size()) / 1e6);
    storeMemory(path, points);

    BenchPrompts prompts;
    std::unique_ptr<MainFrame> frame = startFrame(dir, prompts);
    if (!frame)
        return false;
    const double cp = copyMs(path, false);
    const double cpSync = copyMs(path, true);
    const double open = openMs(*frame, prompts, path);
    if (frame->document().points().size() != points)
        return false;
    std::printf("  cp %.1f ms, cp + fsync %.1f ms; a page of %d rows\n", cp, cpSync,
                frame->view()->pageSpan() + 1);
    reportRatio("Open through the window, until idle", open, cp, "cp", 6);
    reportRatio("Save As through the window, until idle", saveAsMs(*frame, prompts, dir), cpSync,
                "cp + fsync", 6);

    commandAction(*frame, "fileOpen")->trigger();
    QAction* deleteLast = commandAction(*frame, "deleteLast");
    QElapsedTimer clock;
    clock.start();
    deleteLast->trigger();
    settle();
    std::printf("  first change after the Open: %.1f ms, a journal of %.1f MB written\n",
                msSince(clock), double(QFileInfo("Kelvot.journal").size()) / 1e6);
    const StepTimes withJournal = takeAndDelete(*frame);
    QAction* pageUp = commandAction(*frame, "pageUp");
    QAction* pageDown = commandAction(*frame, "pageDown");
    pageUp->trigger();
    timeSteps("page scroll (redraw, paint)",
              [&](int i) { (i % 2 ? pageUp : pageDown)->trigger(); });

    // The plot, hidden so far, reads every point when it is shown.
    QAction* showPlot = commandAction(*frame, "viewPlot");
    clock.start();
    showPlot->trigger();
    settle();
    std::printf("  the plot shown after all this: %.1f ms\n", msSince(clock));
    std::printf("  Open with the plot shown, until idle: %.1f ms\n", openMs(*frame, prompts, path));
    showPlot->trigger();
    frame->close();
    frame.reset();

    // The same list in a window whose journal cannot be written: its file
    // name is taken by a directory.
    const QString noJournal = QDir(dir).filePath("no-journal");
    QDir(noJournal).mkpath("Kelvot.journal");
    frame = startFrame(noJournal, prompts);
    if (!frame)
        return false;
    prompts.openPath = path;
    commandAction(*frame, "fileOpen")->trigger();
    settle();
    std::printf(" without the journal:\n");
    const StepTimes without = takeAndDelete(*frame);
    std::printf("  the journal's part (medians with less without): take %.1f us, "
                "delete %.1f us\n",
                withJournal.take - without.take, withJournal.remove - without.remove);
    frame->close();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    if (!keepWindowToTheRun(dir))
        return 1;
    KelvotApp app(argc, argv);
    for (int points : {1000, 1'000'000})
        if (!measure(dir.path(), points)) {
            std::printf("failed\n");
            return 1;
        }
    return 0;
}
