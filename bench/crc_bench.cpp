// What the journal's CRC-32 in steps of eight bytes buys: the checksum of
// the base that the first change after an Open writes, 1,000,000 point lines,
// taken by it, by the plain table-driven form a byte at a time, and by zlib's
// crc32, in the same run. Each figure is the median of several rounds.

#include "core/record/crc32.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int pointCount = 1'000'000;
constexpr int rounds = 9;

QByteArray makeBase() {
    QByteArray base;
    for (int n = 0; n < pointCount; ++n)
        base += QByteArray::number(n * 0.001 - 500.0, 'f', 3) + ' ' +
                QByteArray::number(n % 997 * 0.25, 'f', 3) + ' ' +
                QByteArray::number(-n % 1013 * 0.125, 'f', 3) + ' ' +
                QByteArray::number(n % 360, 'f', 3) + '\n';
    return base;
}

// CRC-32 a byte at a step with one table, as it is usually written.
quint32 bytewiseCrc32(QByteArrayView bytes) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes)
        crc = table[(crc ^ uchar(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

quint32 zlibCrc32(QByteArrayView bytes) {
    return quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

// The median time in milliseconds; `crc` receives the checksum.
double medianMs(const std::function<quint32()>& step, quint32& crc) {
    std::vector<double> ms;
    QElapsedTimer clock;
    for (int i = 0; i < rounds; ++i) {
        clock.start();
        crc = step();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main() {
    const QByteArray base = makeBase();
    quint32 steps = 0;
    quint32 bytewise = 0;
    quint32 zlib = 0;
    const double stepsMs = medianMs([&] { return crc32Of(base); }, steps);
    const double bytewiseMs = medianMs([&] { return bytewiseCrc32(base); }, bytewise);
    const double zlibMs = medianMs([&] { return zlibCrc32(base); }, zlib);
    if (steps != bytewise || steps != zlib) {
        std::printf("the checksums differ: %08x %08x %08x\n", steps, bytewise, zlib);
        return 1;
    }
    const double mb = double(base.size()) / 1e6;
    std::printf("CRC-32 of a journal base of %d points, %.1f MB (medians of %d rounds)\n",
                pointCount, mb, rounds);
    std::printf("  eight bytes a step (the journal's) %6.1f ms  %6.0f MB/s\n", stepsMs,
                mb / stepsMs * 1e3);
    std::printf(
        "  a byte a step                      %6.1f ms  %6.0f MB/s  = %.1fx the journal's\n",
        bytewiseMs, mb / bytewiseMs * 1e3, bytewiseMs / stepsMs);
    std::printf(
        "  zlib's crc32                       %6.1f ms  %6.0f MB/s  = %.1fx the journal's\n",
        zlibMs, mb / zlibMs * 1e3, zlibMs / stepsMs);
    return 0;
}
