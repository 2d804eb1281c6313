#include "core/record/crc32.h"

#include <QtEndian>

#include <array>

namespace {

// Eight bytes at a step, with a table for each byte of the step: the first
// change after an Open checks the whole list, tens of megabytes.
using CrcTables = std::array<std::array<quint32, 256>, 8>;

const CrcTables& crcTables() {
    static const CrcTables tables = [] {
        CrcTables t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        for (size_t s = 1; s < t.size(); ++s)
            for (quint32 n = 0; n < 256; ++n)
                t[s][n] = (t[s - 1][n] >> 8) ^ t[0][t[s - 1][n] & 0xFF];
        return t;
    }();
    return tables;
}

} // namespace

quint32 crc32Of(QByteArrayView bytes, quint32 before) {
    const CrcTables& t = crcTables();
    quint32 crc = before ^ 0xFFFFFFFFu;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    for (; end - p >= 8; p += 8) {
        const quint32 low = qFromLittleEndian<quint32>(p) ^ crc;
        const quint32 high = qFromLittleEndian<quint32>(p + 4);
        crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^
              t[4][low >> 24] ^ t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^
              t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
    }
    for (; p != end; ++p)
        crc = t[0][(crc ^ uchar(*p)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}
