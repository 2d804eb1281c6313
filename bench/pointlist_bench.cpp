// Times one take, one delete and one page scroll (each with the redraw and
// the paint of the list) on the real main window holding a long point list,
// and the memory the list takes per point. Prints the figures.

#include "core/common/commandids.h"
#include "core/settings/settingsfile.h"
#include "gui/app/kelvotapp.h"
#include "gui/app/mainframe.h"
#include "gui/common/widgetprompts.h"
#include "gui/listview/kelvotview.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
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

void measure(CMainFrame& frame, int points) {
    const qint64 before = frame.document().points().size();
    const size_t heapBefore = heapInUse();
    QElapsedTimer fill;
    fill.start();
    while (frame.document().points().size() < before + points)
        frame.document().AddPoint(valuesOf(frame.document().points().size()));
    const double fillMs = fill.nsecsElapsed() / 1e6;
    const double perPoint = double(heapInUse() - heapBefore) / points;

    std::printf("%lld points, %d axes, page of %d rows\n", qlonglong(frame.document().points().size()),
                int(frame.settings().axisCount), frame.view()->pageSpan() + 1);
    std::printf("  filling by AddPoint: %.0f ms; list memory %.1f bytes per point "
                "(line of %lld bytes)\n",
                fillMs, perPoint, qlonglong(frame.document().points().last().size()));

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

// Answers every question with No and cancels every dialog, so that closing
// the window with unsaved points does not wait for anyone.
class NoPrompts : public DialogPrompts {
public:
    Answer message(const QString&, const QString&, Buttons buttons, Icon) override {
        return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    int execDialog(QDialog&) override { return 0; }
};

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

    measure(*frame, 1000);
    measure(*frame, 1000000 - 1000);
    frame->close();
    return 0;
}
