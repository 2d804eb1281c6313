#pragma once

#include <QString>

// The per-user store: the one-entry recent-file list, whether the plot and
// the large readout are shown, the shop's results server, and the serial and
// operator of the part finished last.
QString loadRecentFile();
void storeRecentFile(const QString& path);
bool loadPlotShown();
void storePlotShown(bool shown);
bool loadLargeReadoutShown();
void storeLargeReadoutShown(bool shown);
// The server's connection URI as stored ("results/server"); empty when none.
QString loadResultsServer();
void storeResultsServer(const QString& uri);
struct PartEntries {
    QString serial;
    QString operatorName;
};
PartEntries loadLastPartEntries();
void storeLastPartEntries(const PartEntries& entries);

// A path shortened for a menu: at most `limit` characters where it can be,
// keeping the root and the file name and leaving out directories between them.
QString abbreviatePath(const QString& path, int limit = 30);
