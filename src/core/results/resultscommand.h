#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>

class QIODevice;
struct PartRecord;

// `kelvot results`: the parts of a results store listed or exported as CSV,
// a part's report, and a server's tables made.

// The command's lines for the program's help.
extern const char resultsCommandUsage[];

// A part's report as the bytes of its file. The report is drawn by the
// window system's side, which hands it in; without one `report` is refused.
using PartReportWriter = std::function<QByteArray(const PartRecord& part)>;

// `arguments` are those after "results". Writes what it prints to `out`
// and why it cannot to `err`; the exit code: 0 done, 2 refused.
int runResultsCommand(const QStringList& arguments, QIODevice& out, QIODevice& err,
                      const PartReportWriter& report = {});
