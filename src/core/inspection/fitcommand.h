#pragma once

#include <QByteArray>
#include <QStringList>

// `kelvot fit`: a line or a circle fitted to the points of a point file,
// printed as one JSON object, for scripts and for checking the computation.

// The command's lines for the program's help.
extern const char fitCommandUsage[];

struct CommandOutput {
    int exitCode = 0;
    QByteArray out; // standard output
    QByteArray err; // standard error
};

// `arguments` are those after "fit": the feature, the file and the options.
// Exit code 0 with the JSON object, or 2 with one line on why nothing was computed.
CommandOutput runFitCommand(const QStringList& arguments);
