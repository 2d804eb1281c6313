#pragma once

#include <QByteArrayView>
#include <QString>

// Decodes bytes of the Windows Western European code page (1252). Used only
// where byte texts are drawn; the bytes themselves are never converted.
QString decodeWindows1252(QByteArrayView bytes);
