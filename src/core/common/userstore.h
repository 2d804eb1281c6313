#pragma once

#include <QString>

// The per-user store: the one-entry recent-file list, and whether the plot and
// the large readout are shown.
QString loadRecentFile();
void storeRecentFile(const QString& path);
bool loadPlotShown();
void storePlotShown(bool shown);
bool loadLargeReadoutShown();
void storeLargeReadoutShown(bool shown);

// A path shortened for a menu: at most `limit` characters where it can be,
// keeping the root and the file name and leaving out directories between them.
QString abbreviatePath(const QString& path, int limit = 30);
