#pragma once

#include <optional>

// Answers --help and --version on standard output, and runs `kelvot fit` and `kelvot
// results`, before anything needs a display. Qt's own options (-platform, -style, ...) go on
// to the window system; an unknown option or command is refused with the usage on standard
// error and exit code 2. Gives the exit code when the program has answered.
std::optional<int> answerCommandLine(int argc, char** argv);
