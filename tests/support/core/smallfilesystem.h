#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

// A tmpfs of a few kilobytes mounted at `dir` for the scope: a medium that
// really fills up. Mounting takes the right to mount (root, as CI runs);
// without it mounted() is false and whyNot() says why, for the test to skip
// by name.
class SmallFileSystem {
  public:
    SmallFileSystem(const QString& dir, int kilobytes) : m_dir(dir) {
        QDir().mkpath(dir);
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
        if (::mount("kelvot-test", QFile::encodeName(dir).constData(), "tmpfs",
                    MS_NOSUID | MS_NODEV, options.constData()) != 0)
            m_whyNot = QString("no small tmpfs could be mounted for the test at %1: %2")
                           .arg(dir, QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~SmallFileSystem() {
        if (mounted())
            ::umount2(QFile::encodeName(m_dir).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_whyNot.isEmpty(); }
    const QString& whyNot() const { return m_whyNot; }
    const QString& dir() const { return m_dir; }
    QString path(const QString& name) const { return QDir(m_dir).filePath(name); }

    // Takes every byte left with a file of its own; true once the medium is full.
    bool fill() {
        QFile filler(path("filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const QByteArray block(1024, 'f');
        while (filler.write(block) > 0) {
        }
        return filler.error() != QFile::NoError; // it stopped for want of space
    }
    // Gives the space back.
    bool free() { return QFile::remove(path("filler")); }

  private:
    QString m_dir;
    QString m_whyNot;
};
