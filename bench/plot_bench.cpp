// Times the plot at 1,000,000 points: adding one point, a redraw after a
// zoom and after a pan, a move of the cross-hair, a fit and a delete, each
// with the paint that follows; and the same paints with fitted features drawn
// over the points. Prints the median and the slowest run next to the bounds,
// each with the processor time this thread took (what counts on a machine
// other programs share), and what reading the list costs in time and memory.

#include "core/inspection/inspection.h"
#include "gui/plot/plotview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWheelEvent>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <vector>

namespace {

constexpr int pointCount = 1000000;
constexpr int repeats = 100;

// A part measured in rings of holes, with a little scatter: the points crowd
// into many pixels, as a long series of measurements does.
QByteArray pointLine(int i) {
    const double ring = 5 + (i % 97) * 0.9;
    const double angle = i * 0.000731;
    const double x = 120 + ring * std::cos(angle) + (i % 13) * 0.004;
    const double y = -40 + ring * std::sin(angle) * 0.6 + (i % 7) * 0.003;
    return QByteArray::number(x, 'f', 3) + ' ' + QByteArray::number(y, 'f', 3) + " 0.000 " +
           QByteArray::number(i % 360, 'f', 3);
}

// Point k of a probed feature: a line (even features) or a circle (odd) of
// radius 4 among the rings, a few micrometres off its form.
QByteArray featurePoint(int feature, int k) {
    const double scatter = ((k * 7919) % 11 - 5) * 0.001;
    const double cx = 100 + (feature % 10) * 8;
    const double cy = -60 + (feature / 10) * 4;
    double x = cx + k * 0.006;
    double y = cy + scatter;
    if (feature % 2) {
        const double a = k * 0.00628;
        x = cx + (4 + scatter) * std::cos(a);
        y = cy + (4 + scatter) * std::sin(a);
    }
    return QByteArray::number(x, 'f', 4) + ' ' + QByteArray::number(y, 'f', 4) + " 0.000 0.000";
}

// Bytes the C library's heap has handed out, large blocks included; 0 where it cannot tell.
size_t heapInUse() {
#ifdef __GLIBC__
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

// CPU time of this thread in milliseconds: what a step costs when other
// programs on a busy machine take turns with it.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

template <typename Step>
void timeSteps(const char* name, const char* bound, PlotView& view, Step step) {
    std::vector<double> ms;
    std::vector<double> cpuMs;
    QElapsedTimer clock;
    for (int i = 0; i < repeats; ++i) {
        const double cpuStart = threadCpuMs();
        clock.start();
        step(i);
        view.repaint();
        ms.push_back(clock.nsecsElapsed() / 1e6);
        cpuMs.push_back(threadCpuMs() - cpuStart);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpuMs.begin(), cpuMs.end());
    std::printf("  %-38s median %7.3f ms   max %7.3f ms (CPU median %7.3f, max %7.3f ms)   "
                "bound %s\n",
                name, ms[ms.size() / 2], ms.back(), cpuMs[cpuMs.size() / 2], cpuMs.back(), bound);
}

void send(QWidget& widget, QEvent&& event) {
    QApplication::sendEvent(&widget, &event);
}

QMouseEvent mouse(QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
    return QMouseEvent(type, pos, pos, Qt::LeftButton, buttons, Qt::NoModifier);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    PointList points;
    for (int i = 0; i < pointCount; ++i)
        points.append(pointLine(i));

    PlotView view;
    view.resize(1000, 700);
    view.setAxisCount(4);
    view.show();
    QCoreApplication::processEvents();

    const size_t heapBefore = heapInUse();
    QElapsedTimer clock;
    clock.start();
    view.setPoints(&points);
    const double readMs = clock.nsecsElapsed() / 1e6;
    const double perPoint = double(heapInUse() - heapBefore) / pointCount;
    clock.start();
    view.repaint();
    const double firstPaintMs = clock.nsecsElapsed() / 1e6;

    std::printf("%d points, plot area %dx%d pixels\n", pointCount,
                int(view.viewport().area().width()), int(view.viewport().area().height()));
    std::printf("  reading all point lines: %.0f ms, %.1f bytes per point; first paint %.1f ms\n",
                readMs, perPoint, firstPaintMs);

    timeSteps("add a point (read, marker, paint)", "1 ms", view, [&](int i) {
        points.append(pointLine(i * 7919));
        view.pointAdded();
    });

    const QPoint centre = view.viewport().area().center().toPoint();
    timeSteps("redraw after wheel zoom", "50 ms", view, [&](int i) {
        const QPoint pos = centre + QPoint(i % 50, -(i % 30));
        const int delta = i % 2 ? -120 : 120;
        send(view, QWheelEvent(pos, pos, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false));
    });

    send(view, mouse(QEvent::MouseButtonPress, centre, Qt::LeftButton));
    QPoint at = centre;
    timeSteps("redraw after pan (drag)", "50 ms", view, [&](int i) {
        at += QPoint(i % 2 ? -13 : 17, i % 2 ? 9 : -7);
        send(view, mouse(QEvent::MouseMove, at, Qt::LeftButton));
    });
    send(view, mouse(QEvent::MouseButtonRelease, at, Qt::NoButton));

    timeSteps("cross-hair move", "points not redrawn", view, [&](int i) {
        view.setReadout(AxisX, "   " + QByteArray::number(100 + i * 0.37, 'f', 3) + "  ");
        view.setReadout(AxisY, "   " + QByteArray::number(-50 + i * 0.21, 'f', 3) + "  ");
    });

    timeSteps("redraw after zoom to fit", "50 ms", view, [&](int) { view.zoomToFit(); });

    // Features of 1,000 points each, lines and circles in turn, probed with a
    // few micrometres of scatter among the points; drawn with their whiskers
    // over the point layer, which they leave as it is.
    Inspection inspection;
    inspection.setPoints(&points);
    view.setInspection(&inspection);
    for (const int features : {20, 100}) {
        while (inspection.count() < features) {
            std::vector<qsizetype> members;
            for (int k = 0; k < 1000; ++k) {
                members.push_back(points.size());
                points.append(featurePoint(int(inspection.count()), k));
                view.pointAdded();
                inspection.pointAppended();
            }
            inspection.addFromPoints(
                inspection.count() % 2 ? FeatureKind::Circle : FeatureKind::Line, members);
        }
        view.featuresChanged();
        view.repaint();
        const QByteArray name = QByteArray::number(features);
        timeSteps(("cross-hair move, " + name + " features drawn").constData(), "16 ms", view,
                  [&](int i) {
                      view.setReadout(AxisX, QByteArray::number(100 + i * 0.37, 'f', 3));
                      view.setReadout(AxisY, QByteArray::number(-50 + i * 0.21, 'f', 3));
                  });
        // The selection moves to the feature that changed: the two are drawn
        // again, with the features that cross them, and the plot painted.
        timeSteps(("one of " + name + " features changed").constData(), "5 ms", view, [&](int i) {
            view.setSelectedFeature(i % features);
            view.featureChanged(i % features);
        });
    }
    view.setInspection(nullptr);
    timeSteps("delete the last point (fit, redraw)", "none", view, [&](int) {
        points.removeLast();
        view.lastPointRemoved();
    });

    // One axis: X against the point number, where each point lies beyond the last.
    view.setAxisCount(1);
    view.repaint();
    timeSteps("add a point, X by point number", "1 ms", view, [&](int i) {
        points.append(pointLine(i * 7919));
        view.pointAdded();
    });
    return 0;
}
