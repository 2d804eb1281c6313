/*
 * Forces file data and directory entries to disk with POSIX sync calls.
 */
#include "core/common/filesync.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

bool syncFile(QFile& file) {
    // QFile's own buffer must reach the kernel first; fdatasync cannot see it.
    return file.flush() && ::fdatasync(file.handle()) == 0;
}

bool syncDirectory(const QString& dir) {
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}
