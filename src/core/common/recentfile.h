#pragma once

#include <QString>

// The one-entry recent-file list in the per-user store.
QString loadRecentFile();
void storeRecentFile(const QString& path);

// A path shortened for a menu: at most `limit` characters where it can be,
// keeping the root and the file name and leaving out directories between them.
QString abbreviatePath(const QString& path, int limit = 30);
