// Times one take, one delete and one page scroll (each with the redraw and
// the paint of the list, and the take and the delete with their journal
// record on the disk) on the real main window holding a long point list
// opened from a file; the first change after the Open, which writes the
// whole list to the journal; and the memory the list takes per point.
// Prints the figures.

#include "core/common/commandids.h"
#include "core/settings/settingsfile.h"
#include "gui/app/kelvotapp.h"
#include "gui/app/mainframe.h"
#include "gui/common/widgetprompts.h"
#include "gui/listview/kelvotview.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <utility>
#include <cstdio>
#include <vector>

namespace {

constexpr int repeats = 200;

AxisTexts valuesOf(qint64 n) {
    return {QByteArray::number(n * 0.001 - 500.0, 'f', 3), QByteArray::number(n % 997 * 0.25, 'f', 3),
            QByteArray::number(-n % 1013 * 0.125, 'f', 3), QByteArray::number(n % 360, 'f', 3)};
}

// Bytes the C library's heap has handed out; 0 where it cannot tell.
size_t heapInUse() {
#ifdef __GLIBC__
    return mallinfo2().uordblks;
#else
    return 0;
#endif
}

// Runs `step` followed by an immediate paint of the list `repeats` times;
// prints the median and the slowest run in microseconds.
template <typename Step> void timeSteps(const char* name, CMainFrame& frame, Step step) {
    std::vector<double> us;
    QElapsedTimer clock;
    for (int i = 0; i < repeats; ++i) {
        clock.start();
        step(i);
        frame.view()->repaint();
        us.push_back(clock.nsecsElapsed() / 1000.0);
    }
    std::sort(us.begin(), us.end());
    std::printf("  %-34s median %8.1f us   max %8.1f us\n", name, us[us.size() / 2], us.back());
}

// Answers every question with No and cancels every dialog, so that closing
// the window with unsaved points does not wait for anyone.
class NoPrompts : public DialogPrompts {
public:
    QString openPath; // the file the open dialog chooses

    Answer message(const QString&, const QString&, Buttons buttons, Icon) override {
        return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
    QString openFileName(const QString&, const QString&, const QString&) override {
        return openPath;
    }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    int execDialog(QDialog&) override { return 0; }
};


// Opens a file of `points` four-axis points in the window.
void openPoints(CMainFrame& frame, NoPrompts& prompts, const QString& path, int points) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray chunk;
    for (int n = 0; n < points; ++n) {
        const AxisTexts v = valuesOf(n);
        chunk += v[0] + " \t" + v[1] + " \t" + v[2] + " \t" + v[3] + "\r\n";
        if (chunk.size() > (1 << 20))
            file.write(std::exchange(chunk, {}));
    }
    file.write(chunk);
    file.close();
    prompts.openPath = path;
    frame.OnCommand(Cmd::FileOpen);
}

void measure(CMainFrame& frame, NoPrompts& prompts, const QString& path, int points) {
    const size_t heapBefore = heapInUse();
    QElapsedTimer clock;
    clock.start();
    openPoints(frame, prompts, path, points);
    const double openMs = clock.nsecsElapsed() / 1e6;
    const double perPoint = double(heapInUse() - heapBefore) / points;

    std::printf("%lld points, %d axes, page of %d rows\n", qlonglong(frame.document().points().size()),
                int(frame.settings().axisCount), frame.view()->pageSpan() + 1);
    std::printf("  open: %.0f ms; list memory %.1f bytes per point (line of %lld bytes)\n",
                openMs, perPoint, qlonglong(frame.document().points().last().size()));

    clock.start();
    frame.OnCommand(Cmd::DeleteLast);
    const QString journal = QDir::current().filePath("Kelvot.journal");
    std::printf("  first change after the open: %.1f ms, journal of %.1f MB written\n",
                clock.nsecsElapsed() / 1e6, QFileInfo(journal).size() / 1e6);

    frame.acquisition().state().holdRequested = true; // the cycle leaves the state as set here
    frame.acquisition().state().portHandle = PortHandleState::Valid;
    frame.acquisition().state().portStatus = PortReady;
    timeSteps("take (append, redraw, paint)", frame, [&](int i) {
        for (int axis = AxisX; axis <= AxisW; ++axis)
            frame.acquisition().state().setValueText(axis, valuesOf(i)[axis]);
        frame.OnCommand(Cmd::TakeValue);
    });
    timeSteps("delete last (remove, redraw, paint)", frame,
              [&](int) { frame.OnCommand(Cmd::DeleteLast); });
    frame.OnCommand(Cmd::PageUp);
    timeSteps("page scroll (redraw, paint)", frame,
              [&](int i) { frame.OnCommand(i % 2 ? Cmd::PageUp : Cmd::PageDown); });
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The acquisition must not reach for a real serial port.
    qputenv("KELVOT_COM1", "/nonexistent/kelvot-bench");
    CKelvotApp app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    SettingsValues settings;
    settings.axisCount = 4;
    writeSettingsFile(settingsFilePath(dir.path() + '/'), settings);
    NoPrompts prompts;
    std::unique_ptr<CMainFrame> frame = createMainFrame(&prompts);
    if (!frame)
        return 1;
    frame->show();
    QCoreApplication::processEvents();

    measure(*frame, prompts, dir.filePath("points-1000.txt"), 1000);
    measure(*frame, prompts, dir.filePath("points-1000000.txt"), 1000000);
    frame->close();
    return 0;
}
