// The results' costs, each figure beside its bound:
// (a) recording a finished part of 20 characteristics: what the caller's
// thread spends (the record made from the inspection and handed to the
// station), the time until the station's thread has it kept in its pending
// file and committed, and for comparison the pending file made durable on
// the caller's thread;
// (b) the export of 100,000 parts x 20 characteristics as CSV into a file,
// against writing the same bytes into a file;
// (c) the list of 100,000 parts queried newest first and its first 256 rows
// read, as a view fetching as it scrolls begins;
// (d) copying 1,000 parts to a PostgreSQL server started for the benchmark.

#include "core/results/partquery.h"
#include "core/results/partstore.h"
#include "core/results/pendingparts.h"
#include "core/results/resultdatabase.h"
#include "core/results/resultschema.h"
#include "core/results/resultscsv.h"
#include "core/results/resultsstation.h"
#include "core/results/servercopier.h"
#include "core/results/stationwriter.h"
#include "measuredpart.h"
#include "postgresserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <ctime>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double recordBoundMs = 5.0;
constexpr double exportBoundRatio = 3.0;
constexpr int exportParts = 100000;
constexpr int exportRounds = 5;
constexpr int copyParts = 1000;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The process's processor time in milliseconds: on a shared machine the
// figure that counts only this work.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * values.size()))];
}

// Runs the event loop until `done` holds.
template <typename Done> void waitFor(Done done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

void recording(const QTemporaryDir& dir) {
    const MeasuredPart measured(4, 0.001); // 20 characteristics
    ResultsStation station({dir.filePath("record.sqlite"), dir.filePath("pending")});
    int kept = 0;
    int recorded = 0;
    QObject::connect(&station, &ResultsStation::partKept, [&] { ++kept; });
    QObject::connect(&station, &ResultsStation::partRecorded, [&] { ++recorded; });
    QObject::connect(&station, &ResultsStation::partNotKept, [] { std::printf("not kept\n"); });
    QObject::connect(&station, &ResultsStation::recordingFailed,
                     [] { std::printf("recording failed\n"); });
    std::vector<double> made;
    std::vector<double> caller;
    std::vector<double> keptAfter;
    std::vector<double> committed;
    for (int i = 0; i < 200; ++i) {
        const auto start = Clock::now();
        const PartRecord part = measured.record(QString::number(i));
        made.push_back(msSince(start));
        station.record(part);
        caller.push_back(msSince(start));
        waitFor([&] { return kept == i + 1; });
        keptAfter.push_back(msSince(start));
        waitFor([&] { return recorded == i + 1; });
        committed.push_back(msSince(start));
    }
    // The pending file made durable where the caller waits for it.
    const PendingParts pending(dir.filePath("pending-here"));
    std::vector<double> keptHere;
    for (int i = 0; i < 200; ++i) {
        const PartRecord part = measured.record(QString::number(i));
        const auto start = Clock::now();
        pending.keep(part);
        keptHere.push_back(msSince(start));
        pending.remove(part.uuid);
    }
    std::printf(
        "(a) a part of 20 characteristics recorded, 200 parts:\n"
        "    caller's thread: median %.3f ms, 99th percentile %.3f ms (bound %.0f ms), of it\n"
        "    the record made from the inspection: median %.3f ms\n"
        "    until kept in its pending file by the station's thread: median %.2f ms, 99th %.2f ms\n"
        "    until committed by the station's thread: median %.2f ms, 99th %.2f ms\n"
        "    the pending file made durable on the caller's thread instead: median %.2f ms, "
        "99th %.2f ms\n",
        percentile(caller, 0.5), percentile(caller, 0.99), recordBoundMs, percentile(made, 0.5),
        percentile(keptAfter, 0.5), percentile(keptAfter, 0.99), percentile(committed, 0.5),
        percentile(committed, 0.99), percentile(keptHere, 0.5), percentile(keptHere, 0.99));
}

// A file written and committed: how long it took, and why it failed.
struct Timed {
    double ms = 0;
    double cpuMs = 0;
    QString problem;
    explicit operator bool() const { return problem.isEmpty(); }
};

// Removes the file a round before left, with its blocks freed on the disk
// before the clock starts.
void removeBeforeRound(const QString& path) {
    QFile::remove(path);
    ::sync();
}

Timed timedExport(ResultDatabase& store, CsvDialect dialect, const QString& path) {
    removeBeforeRound(path);
    Timed timed;
    const auto start = Clock::now();
    const double cpuStart = cpuMs();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        timed.problem = out.errorString();
    else if (const std::optional<QString> problem = exportCsv(store, {}, dialect, out))
        timed.problem = *problem;
    else if (!out.commit())
        timed.problem = out.errorString();
    timed.ms = msSince(start);
    timed.cpuMs = cpuMs() - cpuStart;
    return timed;
}

Timed timedWrite(const QByteArray& bytes, const QString& path) {
    removeBeforeRound(path);
    Timed timed;
    const auto start = Clock::now();
    const double cpuStart = cpuMs();
    QSaveFile copy(path);
    copy.open(QIODevice::WriteOnly);
    for (qsizetype at = 0; at < bytes.size(); at += 1 << 16)
        copy.write(bytes.constData() + at, std::min<qsizetype>(1 << 16, bytes.size() - at));
    copy.commit();
    timed.ms = msSince(start);
    timed.cpuMs = cpuMs() - cpuStart;
    return timed;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A store of `count` parts of 20 characteristics, written in large transactions.
bool fillStore(ResultDatabase& store, int count) {
    const MeasuredPart measured(4, 0.001);
    PartRecord part = measured.record("0");
    PartWriter writer(store);
    for (int i = 0; i < count; i += 10000) {
        if (!store.db().transaction())
            return false;
        for (int k = i; k < std::min(count, i + 10000); ++k) {
            part.uuid = QUuid::createUuid();
            part.serial = QString::number(k);
            part.finished = part.finished.addSecs(60);
            part.characteristics[0].measured = 2.0 + k * 1e-6;
            if (writer.insert(part) != PartWriter::Outcome::Inserted)
                return false;
        }
        if (!store.db().commit())
            return false;
    }
    return true;
}

void exporting(const QTemporaryDir& dir) {
    ResultDatabase store(dir.filePath("export.sqlite"));
    const auto fillStart = Clock::now();
    if (!store.open() || !migrateSchema(store) || !fillStore(store, exportParts)) {
        std::printf("(b) the store could not be made: %s\n", qPrintable(store.problem()));
        return;
    }
    std::printf("(b) %d parts x 20 characteristics stored in %.1f s\n", exportParts,
                msSince(fillStart) / 1000.0);

    // Both into a file as `kelvot results export --out` writes: through a file that replaces
    // the old one once it is whole and on the disk. Each round starts from the same state:
    // the file of the round before removed and its blocks freed on the disk.
    for (CsvDialect dialect : {CsvDialect::DecimalPoint, CsvDialect::DecimalComma}) {
        const QString path = dir.filePath("export.csv");
        std::vector<double> exportMs, exportCpu, writeMs, writeCpu, ratios;
        QByteArray bytes;
        for (int round = 0; round < exportRounds; ++round) {
            const Timed exported = timedExport(store, dialect, path);
            if (!exported) {
                std::printf("    export failed: %s\n", qPrintable(exported.problem));
                return;
            }
            if (bytes.isEmpty())
                bytes = readAll(path);
            const Timed written = timedWrite(bytes, dir.filePath("copy.csv"));
            exportMs.push_back(exported.ms);
            exportCpu.push_back(exported.cpuMs);
            writeMs.push_back(written.ms);
            writeCpu.push_back(written.cpuMs);
            ratios.push_back(exported.ms / written.ms);
        }
        std::printf(
            "    export %s, %.1f MB, %d rounds: median %.0f ms (processor %.0f ms); the same "
            "bytes written: median %.0f ms (processor %.0f ms); ratio of the medians "
            "%.2fx, of each round %.2f-%.2fx (bound %.0fx)\n",
            dialect == CsvDialect::DecimalPoint ? "csv" : "csv-comma", bytes.size() / 1e6,
            exportRounds, percentile(exportMs, 0.5), percentile(exportCpu, 0.5),
            percentile(writeMs, 0.5), percentile(writeCpu, 0.5),
            percentile(exportMs, 0.5) / percentile(writeMs, 0.5),
            *std::min_element(ratios.begin(), ratios.end()),
            *std::max_element(ratios.begin(), ratios.end()), exportBoundRatio);
    }

    std::vector<double> opens;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        QSqlQuery query = queryParts(store, {});
        for (int row = 0; row < 256 && query.next(); ++row)
            query.value(PartsSerial);
        opens.push_back(msSince(start));
    }
    PartFilter plan;
    plan.plan = "bracket";
    plan.since = QDateTime::currentDateTimeUtc();
    const auto start = Clock::now();
    QSqlQuery query = queryParts(store, plan);
    for (int row = 0; row < 256 && query.next(); ++row)
        query.value(PartsSerial);
    std::printf("(c) %d parts listed newest first, the first 256 rows read: median %.2f ms; "
                "by plan and time: %.2f ms\n",
                exportParts, percentile(opens, 0.5), msSince(start));
}

void copying(const QTemporaryDir& dir) {
    PostgresServer server;
    if (!server.unavailable().isEmpty() || !server.start() || !server.sql("CREATE DATABASE shop")) {
        std::printf("(d) skipped, no PostgreSQL server: %s%s\n", qPrintable(server.unavailable()),
                    qPrintable(server.output()));
        return;
    }
    const ServerAddress address = *readServerUri(server.uri("shop")).address;
    {
        ResultDatabase shop(address);
        ResultDatabase station(dir.filePath("copy.sqlite"));
        if (!shop.open() || !migrateSchema(shop) || !station.open() || !migrateSchema(station))
            return;
        const MeasuredPart measured(4, 0.001);
        for (int i = 0; i < copyParts; ++i)
            writeStationPart(station, measured.record(QString::number(i)));
    }
    const auto start = Clock::now();
    ServerCopier copier(dir.filePath("copy.sqlite"), address);
    waitFor([&] { return copier.waiting() == 0 || !copier.problem().isEmpty(); });
    const double ms = msSince(start);
    std::printf("(d) %d parts of 20 characteristics copied to the server in %.0f ms (%.0f parts "
                "a second)%s\n",
                copyParts, ms, copyParts / ms * 1000.0, qPrintable(copier.problem()));
}

} // namespace

// Runs the parts named on the command line (recording, exporting, copying), or all.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList chosen = app.arguments().mid(1);
    const auto runs = [&](const char* name) { return chosen.isEmpty() || chosen.contains(name); };
    QTemporaryDir dir(QDir::currentPath() + "/results-bench-XXXXXX");
    if (runs("recording"))
        recording(dir);
    if (runs("exporting"))
        exporting(dir);
    if (runs("copying"))
        copying(dir);
    return 0;
}
