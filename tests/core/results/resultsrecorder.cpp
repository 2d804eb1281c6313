// A station that records parts one after the other until it is killed:
// resultsrecorder <store> <pending folder>. It prints "kept <uuid>" once the
// station has kept a part, and takes the next one when it is recorded.

#include "core/results/resultsstation.h"
#include "measuredpart.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    ResultsStation station({QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])});
    const MeasuredPart measured(4, 0.001);
    int serial = 0;
    const auto next = [&] { station.record(measured.record(QString::number(++serial))); };
    const auto fail = [](const QUuid&, const QString& problem) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        QCoreApplication::exit(1);
    };
    QObject::connect(&station, &ResultsStation::partKept, &app, [](const QUuid& uuid) {
        std::printf("kept %s\n", qPrintable(uuid.toString(QUuid::WithoutBraces)));
        std::fflush(stdout);
    });
    QObject::connect(&station, &ResultsStation::partRecorded, &app, next);
    QObject::connect(&station, &ResultsStation::partNotKept, &app, fail);
    QObject::connect(&station, &ResultsStation::recordingFailed, &app, fail);
    next();
    return app.exec();
}
