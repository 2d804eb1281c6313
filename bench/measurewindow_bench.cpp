// Measuring in the real main window, with the features table and the plot shown.
//
// The next part by a plan of 20 circles of 1,000 points each: every take
// (append, the features refitted, the table's changed rows and the plot
// redrawn and painted), against 1 ms. Then a plan of 100 circles opened over a
// list of 100,000 points: Open plan until every result is shown, against 200 ms.

#include "acquisitiontestaccess.h"
#include "core/inspection/planfile.h"
#include "core/settings/settingsfile.h"
#include "gui/app/kelvotapp.h"
#include "gui/app/mainframe.h"
#include "gui/common/widgetprompts.h"
#include "gui/plot/plotview.h"
#include "windowbench.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr int pointsPerFeature = 1000;

// Answers every question with No and opens `openPath`.
class BenchPrompts : public DialogPrompts {
  public:
    QString openPath;

    Answer message(const QString&, const QString&, Buttons buttons, Icon) override {
        return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
    }
    QString openFileName(const QString&, const QString&, const QString&) override {
        return openPath;
    }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    int execDialog(QDialog&) override { return 0; }
};

// Point n: on the circle of its feature, holes 20 mm apart in a row.
std::pair<QByteArray, QByteArray> pointTexts(int n) {
    const int feature = n / pointsPerFeature;
    const double angle = 2 * std::numbers::pi * (n % pointsPerFeature) / pointsPerFeature;
    return {QByteArray::number(feature * 20.0 + 5.0 * std::cos(angle), 'f', 4),
            QByteArray::number(5.0 * std::sin(angle), 'f', 4)};
}

Plan circlesPlan(int features) {
    Plan plan;
    for (int f = 0; f < features; ++f) {
        FeatureDefinition circle;
        circle.kind = FeatureKind::Circle;
        circle.name = QString("C%1").arg(f + 1);
        for (int i = 0; i < pointsPerFeature; ++i)
            circle.points.push_back(qsizetype(f) * pointsPerFeature + i);
        circle.tolerances[Quantity::Diameter] = {10.0, 0.01, -0.01};
        plan.features.push_back(circle);
    }
    return plan;
}

bool writePoints(const QString& path, int points) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text;
    for (int n = 0; n < points; ++n) {
        const auto [x, y] = pointTexts(n);
        text += x + " \t" + y + "\r\n";
    }
    return file.write(text) == text.size();
}

std::unique_ptr<MainFrame> startFrame(const QString& dir, BenchPrompts& prompts) {
    QDir::setCurrent(dir);
    SettingsValues settings;
    settings.axisCount = 2;
    writeSettingsFile(settingsFilePath(dir + '/'), settings);
    std::unique_ptr<MainFrame> frame = createMainFrame(&prompts);
    if (!frame)
        return nullptr;
    frame->show();
    // Whether the plot is shown is kept from one frame to the next.
    if (!frame->plot()->isVisible())
        commandAction(*frame, "viewPlot")->trigger();
    commandAction(*frame, "viewFeatures")->trigger();
    settle();
    return frame;
}

bool openPlan(MainFrame& frame, BenchPrompts& prompts, const QString& path, const Plan& plan) {
    if (const FileWrite written = savePlanFile(path, plan); !written) {
        std::printf("plan not saved: %s\n", qPrintable(written.problem));
        return false;
    }
    prompts.openPath = path;
    commandAction(frame, "planOpen")->trigger();
    if (frame.inspection().count() != qsizetype(plan.features.size())) {
        std::printf("plan not opened: %lld features\n",
                    static_cast<long long>(frame.inspection().count()));
        return false;
    }
    return true;
}

// Every take's time in microseconds, sorted.
std::vector<double> takeTimes(MainFrame& frame, int takes) {
    AcquisitionState& state = AcquisitionTestAccess::state(frame.acquisition());
    // The start-up hold ends first, or its end would free the cycle among the takes.
    while (state.holdRequested)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    state.holdRequested = true; // the cycle leaves the state as set here
    QAction* take = commandAction(frame, "take");
    const PointList& points = frame.document().points();
    std::vector<double> us;
    for (int n = 0; n < takes; ++n) {
        const auto [x, y] = pointTexts(n);
        // A take that found the port closed by a cycle running as the hold came
        // is taken again: a point missing would give every later feature the
        // points of the one before.
        for (const qsizetype before = points.size(); points.size() == before;) {
            state.portHandle = PortHandleState::Valid;
            state.portStatus = PortStatus();
            state.setValueText(AxisX, x);
            state.setValueText(AxisY, y);
            QElapsedTimer clock;
            clock.start();
            take->trigger();
            settle();
            if (points.size() > before)
                us.push_back(double(clock.nsecsElapsed()) / 1e3);
        }
    }
    std::sort(us.begin(), us.end());
    return us;
}

void printTakes(const char* what, const std::vector<double>& us) {
    std::printf("%s (%zu takes): median %.3f ms, 99th percentile %.3f ms, max %.3f ms "
                "(bound 1 ms)\n",
                what, us.size(), us[us.size() / 2] / 1000, us[us.size() * 99 / 100] / 1000,
                us.back() / 1000);
}

// The same takes without features first, for comparison.
bool nextPartTakes(const QString& dir) {
    const int takes = 20 * pointsPerFeature;
    BenchPrompts prompts;
    std::unique_ptr<MainFrame> plain = startFrame(dir, prompts);
    if (!plain)
        return false;
    printTakes("take without features, table and plot shown", takeTimes(*plain, takes));
    plain->close();

    std::unique_ptr<MainFrame> frame = startFrame(dir, prompts);
    if (!frame || !openPlan(*frame, prompts, dir + "/twenty.kplan", circlesPlan(20)))
        return false;
    settle();
    const std::vector<double> us = takeTimes(*frame, takes);
    const Inspection& inspection = frame->inspection();
    for (qsizetype f = 0; f < inspection.count(); ++f)
        if (inspection.result(f).state != FeatureState::Measured) {
            std::printf("%s not measured after %lld points\n",
                        qPrintable(inspection.definition(f).name),
                        static_cast<long long>(frame->document().points().size()));
            return false;
        }
    printTakes("take by a plan of 20 circles x 1000 points, table and plot shown", us);
    frame->close();
    return true;
}

bool openLargePlan(const QString& dir) {
    const int features = 100;
    const QString points = dir + "/large.txt";
    if (!writePoints(points, features * pointsPerFeature))
        return false;
    BenchPrompts prompts;
    std::unique_ptr<MainFrame> frame = startFrame(dir, prompts);
    if (!frame)
        return false;
    prompts.openPath = points;
    commandAction(*frame, "fileOpen")->trigger();
    settle();
    if (frame->document().points().size() != features * pointsPerFeature)
        return false;
    QElapsedTimer clock;
    clock.start();
    if (!openPlan(*frame, prompts, dir + "/hundred.kplan", circlesPlan(features)))
        return false;
    settle();
    const double ms = msSince(clock);
    std::printf("open a plan of %d circles over a list of %d points, until shown: %.1f ms "
                "(bound 200 ms)\n",
                features, features * pointsPerFeature, ms);
    frame->close();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    if (!keepWindowToTheRun(dir))
        return 1;
    KelvotApp app(argc, argv);
    if (!nextPartTakes(dir.path()) || !openLargePlan(dir.path())) {
        std::printf("failed\n");
        return 1;
    }
    return 0;
}
