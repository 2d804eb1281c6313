/*
 * Sorts the command line into cases: the report subcommand on the raw arguments, then fit and
 * results, then help, version and errors through the parser. A case that is answered gives an exit
 * code; nullopt means that nothing was answered and the program goes on. The QCoreApplication made
 * here is local and gone on return, which leaves room for the window system's application, as Qt
 * allows only one at a time.
 */
#include "gui/app/commandline.h"

#include "core/common/product.h"
#include "core/inspection/fitcommand.h"
#include "core/results/resultscommand.h"
#include "gui/results/reportcommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstring>

namespace {

// Shared by refuse() and by runResults() when an output stream can't be opened.
constexpr int refusedExit = 2;

const char description[] =
    "Reads up to four axes (X, Y, Z, W) from a Vexa position-display controller on a\n"
    "serial line, shows them live and takes points into a numbered list.\n\n"
    "The settings are kept in Kelvot.cfg in the directory Kelvot is started from.\n"
    "The ports COM1 to COM8 open the device named by KELVOT_COM1 to KELVOT_COM8 when\n"
    "it is set, otherwise /dev/ttyS0 to /dev/ttyS7.\n\n"
    "Qt's own options, such as -platform and -style, are taken as well.\n\n"
    "Without a display:\n";

const char usage[] = "Usage: kelvot [options]\n"
                     "       kelvot fit line|circle FILE [options]\n"
                     "       kelvot results list|export|report|init-server [options]\n"
                     "kelvot --help tells more.\n";

// The options Qt's window system takes for itself; they go on to it.
const char* const qtValueOptions[] = {
    "platform",      "platformpluginpath", "platformtheme", "plugin",
    "qmljsdebugger", "qwindowgeometry",    "geometry",      "qwindowicon",
    "icon",          "qwindowtitle",       "title",         "session",
    "style",         "stylesheet",         "display",       "name"};
const char* const qtFlagOptions[] = {"reverse", "widgetcount", "nograb",
                                     "dograb",  "testability", "sync"};

// Declares Qt's options so that parse() doesn't refuse them; nothing here reads their values.
void addQtOptions(QCommandLineParser& parser) {
    for (const char* name : qtValueOptions) {
        // The value name makes the parser take the next word as the option's value: in "-platform
        // offscreen", offscreen would otherwise count as an unknown command.
        QCommandLineOption option(name, QString(), "value");
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : qtFlagOptions) {
        QCommandLineOption option(name, QString());
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

int refuse(const QString& why) {
    std::fprintf(stderr, "kelvot: %s\n\n%s", qPrintable(why), usage);
    return refusedExit;
}

int runResults(const QStringList& arguments) {
    QFile out;
    QFile err;
    // QFile doesn't close a FILE* it was given when it is destroyed, so stdout and stderr stay
    // open afterwards.
    if (!out.open(stdout, QIODevice::WriteOnly) || !err.open(stderr, QIODevice::WriteOnly))
        return refusedExit;
    return runResultsCommand(arguments, out, err);
}

} // namespace

std::optional<int> answerCommandLine(int argc, char** argv) {
    // The report draws its pages with fonts: it needs more than the core's application.
    if (argc > 2 && std::strcmp(argv[1], "results") == 0 && std::strcmp(argv[2], "report") == 0)
        return runReportCommand(argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(Product::name);
    QCoreApplication::setApplicationVersion(Product::version);

    const QStringList arguments = QCoreApplication::arguments();
    // A subcommand counts only as the first argument; mid(2) drops the program name and the
    // subcommand.
    if (arguments.size() > 1 && arguments[1] == QLatin1String("fit")) {
        const CommandOutput output = runFitCommand(arguments.mid(2));
        // Written by length, so a zero byte in the output doesn't cut it short.
        std::fwrite(output.out.constData(), 1, std::size_t(output.out.size()), stdout);
        std::fwrite(output.err.constData(), 1, std::size_t(output.err.size()), stderr);
        return output.exitCode;
    }
    if (arguments.size() > 1 && arguments[1] == QLatin1String("results"))
        return runResults(arguments.mid(2));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString(description) + fitCommandUsage + "\n" +
                                     resultsCommandUsage);
    // Qt's own options are single-dash words; read as bundles of letters, -reverse would ask
    // for the version.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Not addHelpOption(): its --help-all would promise Qt's options, which only the window
    // system's application knows.
    const QCommandLineOption help({"h", "?", "help"}, "Displays this help.");
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    addQtOptions(parser);
    // parse() only records an error, where process() would print its own message and exit; this
    // keeps the usage text and exit code 2. An unknown option is refused even beside --help.
    if (!parser.parse(arguments))
        return refuse(parser.errorText());

    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", Product::name, Product::version);
        return 0;
    }
    // "kelvot foo" ends here with the message unknown command 'foo' and exit code 2.
    if (!parser.positionalArguments().isEmpty())
        return refuse(QString("unknown command '%1'").arg(parser.positionalArguments().first()));
    return std::nullopt;
}
