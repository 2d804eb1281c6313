/*
 * Runs one `kelvot results` command from its arguments to an exit code. The arguments become a
 * Request or a reason before any store is opened; then the store is opened and its tables checked,
 * and the rows or the report go to the caller's device or to the file --out names. The helpers
 * hand a failure back as text, and runResultsCommand alone writes it to the error device and turns
 * it into the exit code. init-server leaves this path early, because it makes the tables the other
 * commands need to find.
 */
#include "core/results/resultscommand.h"

#include "core/common/safewrite.h"
#include "core/results/partquery.h"
#include "core/results/partstore.h"
#include "core/results/resultdatabase.h"
#include "core/results/resultschema.h"
#include "core/results/resultscsv.h"
#include "core/results/resultsstation.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

#include <functional>
#include <memory>

const char resultsCommandUsage[] =
    "kelvot results list|export|report [--store FILE|URI] [--plan NAME] [--since DATE]\n"
    "                                  [--part UUID]... [--format csv|csv-comma] [--out FILE]\n"
    "kelvot results init-server URI\n"
    "  Lists the parts recorded (one row each, newest first) or exports their\n"
    "  characteristics (one row per part and characteristic) as CSV: csv with a\n"
    "  decimal point and commas, csv-comma with a decimal comma and semicolons.\n"
    "  The store is this station's results file unless --store names another one or\n"
    "  a postgresql:// URI. --since takes a date or a time in UTC (2026-05-04,\n"
    "  2026-05-04T07:30). report writes the PDF report of the one part --part\n"
    "  names. init-server makes the results tables on a server's empty database.\n"
    "  Exits 2 with the reason on standard error when it cannot.";

namespace {

// Bad arguments and failures of the store or the output share this one code; the text on the error
// device tells them apart.
constexpr int refusedExit = 2;

// For init-server only command and serverUri are filled in. For the others an empty `out` means
// the caller's device, and an empty format leaves the dialect at its default.
struct Request {
    QString command;
    QString serverUri; // init-server
    QString store;
    PartFilter filter;
    CsvDialect dialect = CsvDialect::DecimalPoint;
    QString out;
};

// Either a request or why the arguments do not make one.
struct Parsed {
    std::optional<Request> request;
    QString error;
};

std::optional<QDateTime> sinceTime(const QString& text) {
    const QDate date = QDate::fromString(text, Qt::ISODate);
    // A plain date stands for its first moment in UTC: 2026-05-04 becomes 2026-05-04 00:00 UTC,
    // whatever zone the machine is in.
    if (date.isValid())
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    if (time.timeSpec() == Qt::LocalTime)
        time.setTimeSpec(Qt::UTC);
    return time;
}

// What comes back is the reason for a refusal, so nothing returned means success. After a refusal
// the request may be half filled, and parseArguments drops it.
std::optional<QString> readFilter(const QCommandLineParser& parser, Request& request) {
    request.filter.plan = parser.value("plan");
    if (parser.isSet("since")) {
        request.filter.since = sinceTime(parser.value("since"));
        if (!request.filter.since)
            return QString("--since takes a date or a time, as 2026-05-04 or 2026-05-04T07:30, "
                           "not '%1'")
                .arg(parser.value("since"));
    }
    for (const QString& text : parser.values("part")) {
        const QUuid uuid = QUuid::fromString(text);
        // QUuid::fromString answers text it cannot read with a null UUID, so this is the check
        // that the text was one. Without it a mistyped UUID would go into the filter as if it
        // named a part.
        if (uuid.isNull())
            return QString("--part takes a part's UUID, not '%1'").arg(text);
        request.filter.parts.append(uuid);
    }
    return std::nullopt;
}

Parsed parseArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    // The value name makes each option expect a value, so a bare --store is an error of the
    // parser. The descriptions stay empty because the help text is resultsCommandUsage.
    for (const char* name : {"store", "plan", "since", "format", "part", "out"})
        parser.addOption(QCommandLineOption(name, QString(), "value"));
    // The parser skips the first entry as the program's name, so one is put in front; otherwise
    // the command word itself would be lost. parse() reports an error, where process() would end
    // the program.
    if (!parser.parse(QStringList("kelvot results") + arguments))
        return {std::nullopt, parser.errorText()};
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return {std::nullopt, "expects list, export, report or init-server"};

    Request request;
    request.command = positional[0];
    // Answered before the store, format and filter are read, so none of the checks below apply to
    // it. With its URI it has exactly two positional arguments.
    if (request.command == "init-server") {
        if (positional.size() != 2 || !parser.optionNames().isEmpty())
            return {std::nullopt, "init-server expects one postgresql:// URI and no option"};
        request.serverUri = positional[1];
        return {request, QString()};
    }
    if (request.command != "list" && request.command != "export" && request.command != "report")
        return {std::nullopt, QString("unknown command '%1'").arg(request.command)};
    // The list is not empty here, so a size other than 1 means at least 2 and positional[1] exists
    // for the message.
    if (positional.size() != 1)
        return {std::nullopt,
                QString("%1 takes no argument '%2'").arg(request.command, positional[1])};
    const QString format = parser.value("format");
    if (format == "csv-comma")
        request.dialect = CsvDialect::DecimalComma;
    else if (!format.isEmpty() && format != "csv")
        return {std::nullopt, QString("--format takes csv or csv-comma, not '%1'").arg(format)};
    // Asks whether the option was given, not whether it is empty: an empty --store is then refused
    // by openStore instead of quietly meaning the station's own file.
    request.store = parser.isSet("store") ? parser.value("store") : defaultStationPaths().store;
    request.out = parser.value("out");
    if (const std::optional<QString> error = readFilter(parser, request))
        return {std::nullopt, *error};
    if (request.command == "report") {
        // writeReport takes the first UUID of the list without looking, and relies on this check
        // for there being exactly one.
        if (request.filter.parts.size() != 1)
            return {std::nullopt, "report expects one part: --part UUID"};
        // A report finds its part by UUID alone, so these options would have no effect; they are
        // refused rather than ignored.
        for (const char* option : {"plan", "since", "format"})
            if (parser.isSet(option))
                return {std::nullopt, QString("report takes no --%1").arg(option)};
    }
    return {request, QString()};
}

// The store the request names, open and of this Kelvot's tables.
std::unique_ptr<ResultDatabase> openStore(const QString& store, QString& error) {
    std::unique_ptr<ResultDatabase> database;
    // Whatever does not start like a server URI is taken as a file path, so a mistyped scheme ends
    // in the message about the missing file.
    if (isServerUri(store)) {
        const ServerAddressReading reading = readServerUri(store);
        if (!reading.address) {
            error = reading.error;
            return nullptr;
        }
        database = std::make_unique<ResultDatabase>(*reading.address);
    } else {
        // Listing makes no store where there is none.
        if (!QFileInfo(store).isFile()) {
            error = QString("%1: no results recorded there").arg(store);
            return nullptr;
        }
        database = std::make_unique<ResultDatabase>(store);
    }
    // The order matters: the tables can be checked only over an open connection. The reason is
    // copied out before returning, since the database that holds it is destroyed with this
    // function.
    if (!database->open() || !checkSchema(*database)) {
        error = database->problem();
        return nullptr;
    }
    return database;
}

// Migrates where openStore only checks, so a database without tables is accepted here. A file path
// is refused by readServerUri.
std::optional<QString> initServer(const QString& uri, QIODevice& out) {
    const ServerAddressReading reading = readServerUri(uri);
    if (!reading.address)
        return reading.error;
    ResultDatabase database(*reading.address);
    if (!database.open() || !migrateSchema(database))
        return database.problem();
    out.write(QString("The results tables of version %1 are ready on %2.\n")
                  .arg(resultSchemaVersion)
                  .arg(uri)
                  .toUtf8());
    return std::nullopt;
}

std::optional<QString> writeRows(const Request& request, ResultDatabase& database, QIODevice& out) {
    // The device is a parameter so that the same choice between list and export serves both the
    // caller's device and the file.
    const auto rows = [&](QIODevice& device) {
        return request.command == "list"
                   ? listCsv(database, request.filter, request.dialect, device)
                   : exportCsv(database, request.filter, request.dialect, device);
    };
    if (request.out.isEmpty())
        return rows(out);
    // Streamed into a file that replaces the old one only once it is whole:
    // an export may be far larger than is worth holding in memory.
    QSaveFile file(request.out);
    if (!file.open(QIODevice::WriteOnly))
        return QString("%1: %2").arg(request.out, file.errorString());
    if (std::optional<QString> problem = rows(file)) {
        // Some rows may already be in the temporary file; cancelling discards them, and the file
        // at --out stays as it was.
        file.cancelWriting();
        return QString("%1: %2").arg(request.out, *problem);
    }
    // Bytes still buffered are written during the commit, so a full disk may show only here, after
    // every row seemed to succeed.
    if (!file.commit())
        return QString("%1: %2").arg(request.out, file.errorString());
    return std::nullopt;
}

// The report, written whole or not at all: a full disk keeps the old file.
std::optional<QString> writeReport(const Request& request, ResultDatabase& database,
                                   const PartReportWriter& report, QIODevice& out) {
    const QUuid& uuid = request.filter.parts.first();
    const std::optional<PartRecord> part = readPart(database, uuid);
    // Nothing returned has two meanings: the read failed, which leaves a problem in the database,
    // or it worked and found no such part, which leaves none.
    if (!part)
        return database.problem().isEmpty()
                   ? QString("%1: no part %2")
                         .arg(database.where(), uuid.toString(QUuid::WithoutBraces))
                   : database.problem();
    const QByteArray bytes = report(*part);
    if (request.out.isEmpty()) {
        // A short write counts as a failure, as a cut-off report is of no use.
        if (out.write(bytes) != bytes.size())
            return out.errorString();
        return std::nullopt;
    }
    if (const FileWrite written = writeFileSafely(request.out, bytes); !written)
        return QString("%1: %2").arg(request.out, written.problem);
    return std::nullopt;
}

} // namespace

int runResultsCommand(const QStringList& arguments, QIODevice& out, QIODevice& err,
                      const PartReportWriter& report) {
    // Returning the exit code lets each caller write the reason and leave in one statement.
    const auto refuse = [&](const QString& why) {
        err.write(("kelvot results: " + why + '\n').toLocal8Bit());
        return refusedExit;
    };
    const Parsed parsed = parseArguments(arguments);
    // The usage follows only mistakes in the arguments; later refusals give the reason alone.
    if (!parsed.request)
        return refuse(parsed.error + "\n\nUsage:\n" + resultsCommandUsage);
    const Request& request = *parsed.request;
    if (request.command == "init-server") {
        const std::optional<QString> problem = initServer(request.serverUri, out);
        return problem ? refuse(*problem) : 0;
    }
    // Asked before the store is opened. Calling an empty std::function would throw
    // std::bad_function_call.
    if (request.command == "report" && !report)
        return refuse("report needs the window system's part of Kelvot");
    QString error;
    const std::unique_ptr<ResultDatabase> database = openStore(request.store, error);
    if (!database)
        return refuse(error);
    const std::optional<QString> problem = request.command == "report"
                                               ? writeReport(request, *database, report, out)
                                               : writeRows(request, *database, out);
    return problem ? refuse(*problem) : 0;
}
