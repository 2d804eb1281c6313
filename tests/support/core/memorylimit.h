#pragma once

#include <QFile>

#include <algorithm>
#include <sys/resource.h>

// Heap and anonymous memory may grow by at most `bytes` beyond what the
// process holds now, for the scope (RLIMIT_DATA): an allocation past it
// fails, and the test with it. Under AddressSanitizer the allocator has
// reserved its memory beforehand, so the bound is not felt there.
class MemoryLimit {
  public:
    explicit MemoryLimit(rlim_t bytes) {
        getrlimit(RLIMIT_DATA, &m_old);
        rlimit reduced = m_old;
        if (const rlim_t now = dataSize()) {
            reduced.rlim_cur = std::min(m_old.rlim_max, now + bytes);
            setrlimit(RLIMIT_DATA, &reduced);
        }
    }
    ~MemoryLimit() { setrlimit(RLIMIT_DATA, &m_old); }
    MemoryLimit(const MemoryLimit&) = delete;
    MemoryLimit& operator=(const MemoryLimit&) = delete;

  private:
    // VmData of /proc/self/status: what RLIMIT_DATA counts.
    static rlim_t dataSize() {
        QFile status("/proc/self/status");
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmData:"))
                return rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) * 1024;
        return 0;
    }

    rlimit m_old{};
};
