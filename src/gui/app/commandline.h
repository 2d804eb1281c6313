#pragma once

#include <optional>

// Answers --help and --version on standard output, and runs `kelvot fit`, before anything
// needs a display. Every other argument is left as it always was: Qt takes its own options
// (-platform, -style, ...) and the program ignores the rest. Gives the exit code when the
// program has answered.
std::optional<int> answerCommandLine(int argc, char** argv);
