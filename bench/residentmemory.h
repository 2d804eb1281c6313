#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"); 0 where it cannot tell.
inline qint64 processStatusKb(QByteArrayView field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLongLong();
    return 0;
}

// The process's resident memory in kB, from /proc; 0 where it cannot tell.
inline qint64 residentKb() {
    return processStatusKb("VmRSS:");
}

// The peak of resident memory in kB since the start or the last reset of the peak.
inline qint64 peakResidentKb() {
    return processStatusKb("VmHWM:");
}
