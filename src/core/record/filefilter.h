#pragma once

#include <QString>

// A filter list in the notation of pairs (display name and pattern
// alternate, each followed by "|", and a second "|" ends the list) as Qt's
// dialogs take it: "Name (patterns);;...", with the display names kept. Qt
// reads the patterns from the parentheses at the end of each entry.
QString qtFileFilter(const QString& pairs);
