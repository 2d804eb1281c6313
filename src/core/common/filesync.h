#pragma once

#include <QString>

class QFile;

// Makes what was written durable: on the disk before the call returns, so
// that a power cut cannot take it back.

// The file's data (not its times).
bool syncFile(QFile& file);
// The directory's entries: a file made or renamed in it stays.
bool syncDirectory(const QString& dir);
