// An unpaced flood of save-key reports into the real main window, offscreen,
// over a pseudo-terminal to the controller simulator: samples the process's
// resident memory while it lasts and prints its peak beside the bound that
// holds when only the point list grows, with the largest batch of points the
// window took at once and how long points kept coming after the controller
// stopped. The flood lasts 20 s, or the seconds given as the argument.

#include "gui/app/kelvotapp.h"
#include "residentmemory.h"
#include "vexasimulator.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int sampleMs = 100;
// Room for what is not the list: Qt's caches, the journal's buffers, the
// allocator's free lists.
constexpr qint64 allowanceKb = 16 * 1024;

// The list's bytes: its text and an offset per line.
qint64 listKb(const PointList& points) {
    qint64 bytes = 0;
    for (qsizetype i = 0; i < points.size(); ++i)
        bytes += points.at(i).size() + qint64(sizeof(qint64));
    return bytes / 1024;
}

double megabytes(qint64 kb) {
    return kb / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    const int floodSeconds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 20;
    QTemporaryDir dir;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
    QApplication app(argc, argv);

    VexaSimulator sim;
    if (!sim.start()) {
        std::printf("cannot start the simulator: %s\n", qPrintable(sim.errorString()));
        return 1;
    }
    qputenv("KELVOT_COM1", sim.devicePath());
    QFile cfg(dir.filePath("Kelvot.cfg"));
    if (!cfg.open(QIODevice::WriteOnly))
        return 1;
    cfg.write("Axis:        4\nBaud:        115200\nPort:        COM1\nFormat:      0\n"
              "Language:    E\nLastFile:    \n");
    cfg.close();
    QDir::setCurrent(dir.path());
    std::unique_ptr<MainFrame> frame = createMainFrame();
    if (!frame)
        return 1;
    frame->show();
    if (!QTest::qWaitFor(
            [&] { return frame->acquisition().connection().state == Connection::Answering; },
            10000)) {
        std::printf("the controller does not answer\n");
        return 1;
    }

    qsizetype largestBatch = 0;
    QObject::connect(&frame->acquisition(), &Acquisition::savePointsReported, frame.get(),
                     [&largestBatch](const QList<AxisTexts>& points) {
                         largestBatch = std::max(largestBatch, points.size());
                     });
    const PointList& points = frame->document().points();
    const qint64 startKb = residentKb();
    qint64 peakKb = startKb;
    sim.setSaveKeyFlood(true);
    QElapsedTimer flood;
    flood.start();
    while (flood.elapsed() < floodSeconds * 1000) {
        QTest::qWait(sampleMs);
        peakKb = std::max(peakKb, residentKb());
    }
    sim.setSaveKeyFlood(false);
    const qint64 reports = sim.saveKeyReports();
    QElapsedTimer after;
    after.start();
    const bool allTaken = QTest::qWaitFor([&] { return points.size() >= reports; }, 60000);
    const qint64 lastPointMs = after.elapsed();
    peakKb = std::max(peakKb, residentKb());

    // The list's store grows by doubling: up to twice its bytes are held.
    const qint64 boundKb = startKb + 2 * listKb(points) + allowanceKb;
    std::printf("flood: %d s of save-key reports, unpaced, into the main window (offscreen)\n",
                floodSeconds);
    std::printf("reports sent %lld (%.0f a second), points taken %lld: %s\n", reports,
                double(reports) / floodSeconds, qint64(points.size()),
                points.size() == reports ? "exactly one per report" : "MISMATCH");
    std::printf("largest batch taken at once: %lld points; the last point %lld ms after the "
                "controller stopped%s\n",
                qint64(largestBatch), lastPointMs,
                allTaken ? "" : " (still short at the deadline)");
    std::printf("resident memory: before %.1f MB, peak %.1f MB (+%.1f MB; the list itself %.1f "
                "MB); bound %.1f MB (before + twice the list + %.0f MB): %s\n",
                megabytes(startKb), megabytes(peakKb), megabytes(peakKb - startKb),
                megabytes(listKb(points)), megabytes(boundKb), megabytes(allowanceKb),
                peakKb <= boundKb ? "within" : "OVER");
    frame.reset();
    return points.size() == reports && peakKb <= boundKb ? 0 : 1;
}
