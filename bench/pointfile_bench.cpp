// Writes and reads 1,000,000 four-axis points in each point-file format and
// compares with copying the same file with cp on the same disk, in the same
// run: reading (from the page cache) against cp, writing with its durable
// commit against cp followed by fsync of the copy. Each figure is the median
// of several rounds.

#include "core/common/filesync.h"
#include "core/record/pointfile.h"
#include "core/settings/settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr int pointCount = 1'000'000;
constexpr int rounds = 7;
constexpr double bound = 3.0;

PointList makePoints() {
    PointList points;
    for (int i = 0; i < pointCount; ++i) {
        const QByteArray a = QByteArray::number(i % 100'000) + "." + QByteArray::number(i % 1000);
        points.append(a + " -" + QByteArray::number(i % 977) + ",125 0.5 " + a);
    }
    return points;
}

// The median time of `rounds` runs of `step` in milliseconds; nothing when a run fails.
std::optional<double> medianMs(const std::function<bool()>& step) {
    std::vector<double> ms;
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        if (!step())
            return std::nullopt;
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// Writes as a save does: a temporary file, committed in place of the old
// one, and the directory entry made durable.
bool writeFile(const QString& path, const PointList& points, OutputFormat format) {
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && writePointLines(out, points, format, 4) &&
           out.commit() && syncDirectory(QFileInfo(path).absolutePath());
}

bool readFile(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) &&
           readPointLines(in, commaRuleFor(path)).outcome == PointFileReading::Read;
}

bool copyFile(const QString& from, const QString& to, bool durable) {
    QFile::remove(to);
    if (QProcess::execute("cp", {from, to}) != 0)
        return false;
    QFile copy(to);
    return !durable || (copy.open(QIODevice::ReadWrite) && syncFile(copy));
}

void report(const char* what, double ms, double floorMs, const char* floorName) {
    const double ratio = ms / floorMs;
    std::printf("  %-6s %8.1f ms  = %4.1fx %-10s (bound %.0fx)%s\n", what, ms, ratio, floorName,
                bound, ratio <= bound ? "" : "  OVER");
}

bool benchFormat(const QString& dir, const PointList& points, OutputFormat format,
                 const char* name) {
    const QString path = dir + "/points" + pointFileExtension(format);
    const QString copy = path + ".copy";
    const auto write = medianMs([&] { return writeFile(path, points, format); });
    const auto read = medianMs([&] { return readFile(path); });
    const auto cp = medianMs([&] { return copyFile(path, copy, false); });
    const auto cpSync = medianMs([&] { return copyFile(path, copy, true); });
    QFile::remove(copy);
    if (!write || !read || !cp || !cpSync)
        return false;
    std::printf("%s (%s), %.1f MB: cp %.1f ms, cp + fsync %.1f ms\n", name,
                qPrintable(pointFileExtension(format)), double(QFileInfo(path).size()) / 1e6, *cp,
                *cpSync);
    report("write", *write, *cpSync, "cp + fsync");
    report("read", *read, *cp, "cp");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const PointList points = makePoints();
    std::printf("%d points, 4 axes, in %s; medians of %d rounds\n", pointCount,
                qPrintable(dir.path()), rounds);
    const struct {
        OutputFormat format;
        const char* name;
    } formats[] = {{OutputFormat::TextDecimalPoint, "text, decimal point"},
                   {OutputFormat::TextDecimalComma, "text, decimal comma"},
                   {OutputFormat::ExcelCsv, "CSV"}};
    for (const auto& f : formats)
        if (!benchFormat(dir.path(), points, f.format, f.name)) {
            std::printf("failed\n");
            return 1;
        }
    return 0;
}
