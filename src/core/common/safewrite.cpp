#include "core/common/safewrite.h"

#include "core/common/filesync.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileWrite failure(int error) {
    return {QString::fromLocal8Bit(std::strerror(error))};
}

// Every byte from `offset` on, through short writes and interruptions.
bool writeAll(int fd, QByteArrayView bytes, off_t offset) {
    while (!bytes.isEmpty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), size_t(bytes.size()), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO; // no progress, and no reason given
            return false;
        }
        bytes = bytes.sliced(written);
        offset += written;
    }
    return true;
}

bool readAll(int fd, QByteArray& bytes) {
    char buffer[1 << 16];
    for (off_t offset = 0;;) {
        const ssize_t read = ::pread(fd, buffer, sizeof buffer, offset);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return read == 0;
        bytes.append(buffer, read);
        offset += read;
    }
}

// Written, synced and closed: the first failure's errno, or 0.
int writeAndClose(int fd, QByteArrayView bytes) {
    int error =
        writeAll(fd, bytes, 0) && ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fdatasync(fd) == 0
            ? 0
            : errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// A new file beside `target`, named after it, with the permissions a new
// file gets (0666 less the umask).
int createBeside(const QByteArray& target, QByteArray& name) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        name = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The new file, open as `fd`, takes the place of the old one (whose
// permissions it keeps) only once it holds every byte on the disk.
FileWrite replaceByNewFile(int fd, const QByteArray& name, const QByteArray& target,
                           QByteArrayView bytes, const struct stat* old) {
    int error = old && ::fchmod(fd, old->st_mode & 07777) != 0 ? errno : 0;
    if (error)
        ::close(fd);
    else
        error = writeAndClose(fd, bytes);
    if (!error && ::rename(name.constData(), target.constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(name.constData());
        return failure(error);
    }
    syncDirectory(QFileInfo(QFile::decodeName(target)).absolutePath());
    return {};
}

// The old bytes as the whole file again, after a write in place failed.
void putBack(const QByteArray& target, QByteArrayView old) {
    const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0)
        writeAndClose(fd, old);
}

FileWrite writeInPlace(const QByteArray& target, QByteArrayView bytes) {
    const int fd = ::open(target.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return failure(errno);
    QByteArray old;
    if (!readAll(fd, old)) {
        const int error = errno;
        ::close(fd);
        return failure(error);
    }
    // A full medium refuses the reservation, before a byte of the old file
    // has changed; what it added to the file goes again.
    if (const int error = bytes.isEmpty() ? 0 : ::posix_fallocate(fd, 0, off_t(bytes.size()))) {
        [[maybe_unused]] const int cut = ::ftruncate(fd, off_t(old.size()));
        ::close(fd);
        return failure(error);
    }
    if (const int error = writeAndClose(fd, bytes)) {
        putBack(target, old);
        return failure(error);
    }
    return {};
}

} // namespace

FileWrite writeFileSafely(const QString& path, QByteArrayView bytes) {
    // A link is followed: the file it names is replaced, the link stays.
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.exists() ? info.canonicalFilePath() : path);
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return failure(EISDIR);
    QByteArray name;
    const int fd = createBeside(target, name);
    if (fd >= 0)
        return replaceByNewFile(fd, name, target, bytes, exists ? &old : nullptr);
    const int error = errno;
    if ((error == EACCES || error == EPERM) && exists && S_ISREG(old.st_mode))
        return writeInPlace(target, bytes);
    return failure(error);
}
