// The results dock opened on a store of 100,000 parts of 20 characteristics:
// from the dock's making until it is shown with its first rows and the
// newest part's characteristics painted, all parts and by plan and time
// range; against the bound of 200 ms.

#include "core/results/partstore.h"
#include "core/results/resultdatabase.h"
#include "core/results/resultschema.h"
#include "gui/results/partlistmodel.h"
#include "gui/results/resultsdock.h"
#include "measuredpart.h"
#include "scriptedprompts.h"
#include "windowbench.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int parts = 100000;
constexpr double boundMs = 200;

// A store of `count` parts, a minute apart, of two plans by turns, in large transactions.
bool fillStore(ResultDatabase& store, int count) {
    const MeasuredPart measured(4, 0.001); // 20 characteristics
    PartRecord part = measured.record("0");
    PartRecord other = measured.record("0", "housing");
    PartWriter writer(store);
    for (int i = 0; i < count; i += 10000) {
        if (!store.db().transaction())
            return false;
        for (int k = i; k < std::min(count, i + 10000); ++k) {
            PartRecord& next = k % 2 ? other : part;
            next.uuid = QUuid::createUuid();
            next.serial = QString::number(k);
            next.finished = part.finished.addSecs(60 * k);
            if (writer.insert(next) != PartWriter::Outcome::Inserted)
                return false;
        }
        if (!store.db().commit())
            return false;
    }
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Makes and shows a dock, filtered as `filter` sets it, until it is painted.
double openDock(const QString& path, const std::function<void(ResultsDock&)>& filter) {
    ScriptedPrompts prompts;
    const QString startDir = "/tmp/";
    QElapsedTimer clock;
    clock.start();
    ResultsDock dock(path, prompts, startDir);
    dock.resize(900, 400);
    dock.show();
    filter(dock);
    settle();
    const double ms = msSince(clock);
    if (dock.parts()->rowCount() == 0 || !dock.currentPart())
        std::printf("    the dock shows no part: %s\n", qPrintable(dock.note()));
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir(QDir::currentPath() + "/resultsdock-bench-XXXXXX");
    const QString path = dir.filePath("results.sqlite");
    {
        ResultDatabase store(path);
        QElapsedTimer clock;
        clock.start();
        if (!store.open() || !migrateSchema(store) || !fillStore(store, parts)) {
            std::printf("the store could not be made: %s\n", qPrintable(store.problem()));
            return 1;
        }
        std::printf("%d parts x 20 characteristics stored in %.1f s\n", parts,
                    msSince(clock) / 1000);
    }
    std::vector<double> all;
    std::vector<double> filtered;
    for (int run = 0; run < 7; ++run) {
        all.push_back(openDock(path, [](ResultsDock&) {}));
        filtered.push_back(openDock(path, [](ResultsDock& dock) {
            dock.planFilter()->setCurrentIndex(dock.planFilter()->findText("housing"));
            dock.fromFilter()->setDate(QDate::currentDate().addDays(10));
        }));
    }
    std::printf("the dock opened on %d parts, until painted: median %.1f ms, worst %.1f ms; "
                "by plan and from a day: median %.1f ms, worst %.1f ms (bound %.0f ms)\n",
                parts, median(all), *std::max_element(all.begin(), all.end()), median(filtered),
                *std::max_element(filtered.begin(), filtered.end()), boundMs);
    return 0;
}
