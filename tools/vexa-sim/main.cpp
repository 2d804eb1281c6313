// vexa-sim: serves a pseudo-terminal as a Vexa controller would. It prints the
// device path on its first line of output; point Kelvot at it with KELVOT_COM1.

#include "demopart.h"
#include "vexasimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>

#include <termios.h>
#include <unistd.h>

namespace {

const char keyHelp[] = "Keys (on a terminal): Enter or space presses the save key; s silence,\n"
                       "e error replies, n noise, o overlong lines, c clears the fault;\n"
                       "h hangs up and ends; q ends; with --part, m moves on to the next\n"
                       "probe point.";

// The signal handler writes to the second end and a notifier in the event loop watches the first.
int quitPipe[2] = {-1, -1};

// A signal handler may call only async-signal-safe functions, which write() is and Qt's quit() is
// not. So it only sends a byte, and the event loop does the quitting.
void onSignal(int) {
    const char byte = 0;
    [[maybe_unused]] const auto ignored = ::write(quitPipe[1], &byte, 1);
}

// Single key presses without Enter or echo while the simulator runs on a terminal.
class KeyboardMode {
  public:
    // When the input is no terminal or its settings cannot be read, m_active stays false and the
    // destructor has nothing to restore.
    KeyboardMode() {
        if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &m_saved) != 0)
            return;
        termios keys = m_saved;
        // ISIG stays set, so Ctrl+C still raises SIGINT.
        keys.c_lflag &= ~(ICANON | ECHO);
        m_active = tcsetattr(STDIN_FILENO, TCSANOW, &keys) == 0;
    }
    ~KeyboardMode() {
        // This is reached on Ctrl+C too, because the signals handled in main() end the event loop
        // instead of the process. Otherwise the shell would be left without echo.
        if (m_active)
            tcsetattr(STDIN_FILENO, TCSANOW, &m_saved);
    }

  private:
    termios m_saved{};
    bool m_active = false;
};

struct Command {
    VexaSimulator::Options options;
    // Empty when the option is not given; "none" gives a value, Fault::None.
    std::optional<VexaSimulator::Fault> fault;
    int hangUpAfterMs = 0;
    bool part = false;
};

// Stands the X and Y axes on the demonstration part's probe points in turn.
class PartTour {
  public:
    explicit PartTour(VexaSimulator& simulator) : m_simulator(simulator) { standOnPoint(); }
    void next() {
        // Wraps round: after the last of the 21 points, index 20, comes index 0 again.
        m_next = (m_next + 1) % m_points.size();
        standOnPoint();
    }

  private:
    // setPosition() leaves an axis its speed, so together with --move the axes drift on from the
    // point.
    void standOnPoint() {
        m_simulator.setPosition(0, m_points[m_next][0]);
        m_simulator.setPosition(1, m_points[m_next][1]);
    }

    VexaSimulator& m_simulator;
    const std::vector<std::array<qint64, 2>> m_points = demoPartProbePoints();
    std::size_t m_next = 0;
};

std::optional<Command> parseCommandLine(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Stands in for a Vexa position-display controller with four axes (X, Y, Z, W)\n"
        "on a pseudo-terminal, and prints the device path as its first line.\n"
        "It answers the queries X, Y, Z and W with a line such as \" X    -12.345\" and\n"
        "executes the zero commands MX0, MY0, MZ0, MW0 and M*0 (each ended by CR).\n"
        "A save-key report is a '>' line for X followed by lines for Y, Z and W.\n\n" +
        QString(keyHelp));
    parser.addHelpOption();
    parser.addOptions({
        {"baud", "Paces the bytes in both directions at <rate> baud, 10 bits a byte.", "rate"},
        {"move", "Moves the axes slowly, each at its own speed."},
        {"save-every", "Presses the save key every <ms> milliseconds.", "ms"},
        {"flood", "Sends save-key reports back to back, as fast as the line takes them."},
        {"fault",
         "Starts with a fault: silence (sends nothing), error (replies marked '?'), noise "
         "(a line of random bytes before each reply), axis-noise (the same after an axis letter "
         "in column 1), overlong (replies stretched to 300 "
         "bytes), none.",
         "name"},
        {"hangup-after", "Hangs up the line after <seconds> and ends.", "seconds"},
        {"part",
         "Stands X and Y on the probe points of a demonstration part (two holes and an edge); "
         "the key m moves on to the next."},
    });
    // Prints the help or reports an unknown option and ends the program by itself, so below only
    // the values are left to check.
    parser.process(app);

    Command command;
    bool ok = true;
    // Gives 0 for an option that is not set, which is also what switches its feature off. Text
    // that is no integer, such as "9600x", or a negative number clears ok, and later valid options
    // cannot set it again, so one check at the end covers them all.
    auto number = [&parser, &ok](const char* name) {
        bool valid = true;
        const int value = parser.isSet(name) ? parser.value(name).toInt(&valid) : 0;
        ok = ok && valid && value >= 0;
        return value;
    };
    command.options.baudRate = number("baud");
    command.options.moving = parser.isSet("move");
    command.options.saveKeyIntervalMs = number("save-every");
    command.options.flood = parser.isSet("flood");
    command.hangUpAfterMs = number("hangup-after") * 1000;
    command.part = parser.isSet("part");
    if (parser.isSet("fault")) {
        command.fault = VexaSimulator::faultFromName(parser.value("fault").toLatin1());
        // An unknown name gives an empty optional, which makes the command line invalid.
        ok = ok && command.fault;
    }
    if (!ok) {
        std::fprintf(stderr, "vexa-sim: invalid option value; see --help\n");
        return std::nullopt;
    }
    return command;
}

// A fault stays on until another key replaces it or c clears it; the keys do not add up.
void onKey(VexaSimulator& simulator, std::optional<PartTour>& tour, char key) {
    using Fault = VexaSimulator::Fault;
    switch (key) {
    case '\n':
    case ' ':
        simulator.pressSaveKey();
        break;
    case 's':
        simulator.setFault(Fault::Silence);
        break;
    case 'e':
        simulator.setFault(Fault::ErrorReplies);
        break;
    case 'n':
        simulator.setFault(Fault::Noise);
        break;
    case 'o':
        simulator.setFault(Fault::Overlong);
        break;
    case 'c':
        simulator.setFault(Fault::None);
        break;
    case 'h':
        // Returns only after the serving thread has ended and the line is closed, so the program
        // at the other end sees the hang-up before this process ends.
        simulator.hangUp();
        QCoreApplication::quit();
        break;
    case 'q':
        QCoreApplication::quit();
        break;
    case 'm':
        if (tour)
            tour->next();
        break;
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    app.setApplicationName("vexa-sim");
    const std::optional<Command> command = parseCommandLine(app);
    // Status 2 stands for a wrong command line, 1 for a failure to set up.
    if (!command)
        return 2;

    VexaSimulator simulator(command->options);
    // Set before the thread starts, so that the very first reply already shows the fault.
    if (command->fault)
        simulator.setFault(*command->fault);
    if (!simulator.start()) {
        std::fprintf(stderr, "vexa-sim: %s\n", qPrintable(simulator.errorString()));
        return 1;
    }
    std::printf("%s\n", simulator.devicePath().constData());
    // Output to a pipe is buffered in full, so without the flush a program waiting for the path
    // would not get it while the simulator runs.
    std::fflush(stdout);

    // The pipe has to exist before the handlers are installed, as onSignal() writes to it.
    if (pipe(quitPipe) != 0)
        return 1;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGHUP, onSignal);
    QSocketNotifier quitNotifier(quitPipe[0], QSocketNotifier::Read);
    QObject::connect(&quitNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);

    std::optional<PartTour> tour;
    if (command->part)
        tour.emplace(simulator);

    KeyboardMode keyboard;
    QSocketNotifier keys(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&keys, &QSocketNotifier::activated, &app, [&] {
        char key = 0;
        // Takes one byte at a time; if more are waiting, the notifier fires again. At the end of
        // input the descriptor stays readable, so a notifier left enabled would fire without
        // pause.
        if (::read(STDIN_FILENO, &key, 1) == 1)
            onKey(simulator, tour, key);
        else
            keys.setEnabled(false); // end of input: keys are no longer read
    });

    if (command->hangUpAfterMs > 0)
        QTimer::singleShot(command->hangUpAfterMs, &app, [&simulator] {
            simulator.hangUp();
            QCoreApplication::quit();
        });
    // On return the locals go in reverse order: the terminal gets its settings back first, then
    // the simulator's destructor stops its thread.
    return app.exec();
}
