#pragma once

#include <QString>

class QFile;

// Opens `file` (by its name) for reading only when it is a regular file. A
// FIFO, a device, a socket or a folder is refused without waiting on it or
// reading from it. False otherwise, with the reason in `problem`.
bool openRegularFile(QFile& file, QString* problem = nullptr);
