// Writes and reads 1,000,000 four-axis points in each point-file format and
// compares with copying the same file with cp on the same disk.

#include "core/record/pointfile.h"
#include "core/settings/settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int pointCount = 1'000'000;

PointList makePoints() {
    PointList points;
    points.reserve(pointCount);
    for (int i = 0; i < pointCount; ++i) {
        const QByteArray a = QByteArray::number(i % 100'000) + "." + QByteArray::number(i % 1000);
        points.append(a + " -" + QByteArray::number(i % 977) + ",125 0.5 " + a);
    }
    return points;
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

void report(const char* what, double millis, qint64 bytes) {
    std::printf("  %-34s %9.1f ms  %8.1f MB/s\n", what, millis,
                double(bytes) / 1e6 / (millis / 1e3));
}

bool benchFormat(const QString& dir, const PointList& points, int format, const char* name) {
    const QString path = dir + "/points" + pointFileExtension(format);
    std::printf("%s (%s)\n", name, qPrintable(pointFileExtension(format)));

    QElapsedTimer timer;
    timer.start();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || !writePointLines(out, points, format, 4) ||
        !out.commit())
        return false;
    const double writeMs = ms(timer);
    const qint64 bytes = QFile(path).size();
    report("write (temporary file, commit)", writeMs, bytes);

    timer.restart();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const PointFileReading reading = readPointLines(in, commaRuleFor(path));
    const double readMs = ms(timer);
    if (reading.outcome != PointFileReading::Read || reading.points.size() != pointCount)
        return false;
    report("read", readMs, bytes);

    timer.restart();
    if (QProcess::execute("cp", {path, path + ".copy"}) != 0)
        return false;
    const double copyMs = ms(timer);
    report("cp (floor)", copyMs, bytes);
    std::printf("  file size %.1f MB; write %.1fx and read %.1fx the time of cp\n",
                double(bytes) / 1e6, writeMs / copyMs, readMs / copyMs);
    QFile::remove(path + ".copy");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const PointList points = makePoints();
    std::printf("%d points, 4 axes, in %s\n", pointCount, qPrintable(dir.path()));
    const struct {
        int format;
        const char* name;
    } formats[] = {{TextDecimalPoint, "text, decimal point"},
                   {TextDecimalComma, "text, decimal comma"},
                   {ExcelCsv, "CSV"}};
    for (const auto& f : formats)
        if (!benchFormat(dir.path(), points, f.format, f.name)) {
            std::printf("failed\n");
            return 1;
        }
    return 0;
}
