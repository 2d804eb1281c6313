/*
 * Chains opening, the caller's writing and the commit with &&, so a false from one skips the rest.
 */
#include "core/record/safewrite.h"

#include <QFileInfo>
#include <QSaveFile>

bool writeFileSafely(const QString& path, const std::function<bool(QIODevice&)>& write) {
    if (QFileInfo(path).isDir())
        return false;
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    return file.open(QIODevice::WriteOnly) && write(file) && file.commit();
}
