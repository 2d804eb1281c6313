#include "core/common/regularfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool refuse(QString* problem, const QString& reason) {
    if (problem)
        *problem = reason;
    return false;
}

bool refuse(QString* problem, int error) {
    return refuse(problem, QString::fromLocal8Bit(std::strerror(error)));
}

// Why a file of this mode is no regular file, or nothing when it is one.
std::optional<QString> notRegular(mode_t mode) {
    if (S_ISREG(mode))
        return std::nullopt;
    if (S_ISDIR(mode))
        return QString::fromLocal8Bit(std::strerror(EISDIR));
    return QStringLiteral("not a regular file (a pipe, a device or a socket)");
}

} // namespace

bool openRegularFile(QFile& file, QString* problem) {
    const QByteArray path = QFile::encodeName(file.fileName());
    // Looked at before it is opened: opening a FIFO waits for a writer, and
    // opening a device may act on it.
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return refuse(problem, errno);
    if (const std::optional<QString> why = notRegular(info.st_mode))
        return refuse(problem, *why);
    // Without waiting, and looked at again, in case another file took its name.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(problem, errno);
    std::optional<QString> why;
    if (::fstat(fd, &info) != 0)
        why = QString::fromLocal8Bit(std::strerror(errno));
    else
        why = notRegular(info.st_mode);
    if (why || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(problem, why.value_or(file.errorString()));
    }
    return true;
}
