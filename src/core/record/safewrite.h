#pragma once

#include <QIODevice>
#include <QString>

#include <functional>

// Writes the file at `path` through a temporary file beside it, which
// replaces the file only once `write` has written every byte and the file is
// closed; any failure leaves the old file as it was, and the temporary file
// is gone when this returns. Only where no file can be made beside it (a
// writable file in a locked folder) it is written in place. False for a
// folder, and when `write` returns false.
bool writeFileSafely(const QString& path, const std::function<bool(QIODevice&)>& write);
