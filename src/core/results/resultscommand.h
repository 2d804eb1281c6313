#pragma once

#include <QStringList>

class QIODevice;

// `kelvot results`: the parts of a results store listed or exported as CSV,
// and a server's tables made.

// The command's lines for the program's help.
extern const char resultsCommandUsage[];

// `arguments` are those after "results". Writes what it prints to `out`
// and why it cannot to `err`; the exit code: 0 done, 2 refused.
int runResultsCommand(const QStringList& arguments, QIODevice& out, QIODevice& err);
