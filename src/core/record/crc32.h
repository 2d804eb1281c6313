#pragma once

#include <QByteArrayView>

// CRC-32, the one of zip and PNG, of the bytes. Given the CRC of the bytes
// before them, the CRC of both together: a record's CRC is built in parts.
quint32 crc32Of(QByteArrayView bytes, quint32 before = 0);
