/*
 * Keeps a few per-user values in QSettings and shortens paths for display. Each load or store
 * opens the profile anew, so no settings object is shared between calls; a missing key reads as
 * false or as an empty text.
 */
#include "core/common/userstore.h"

#include "core/common/product.h"

#include <QDir>
#include <QSettings>

namespace {
const char* const recentKey = "Recent File List/File1";
const char* const plotKey = "Plot/Shown";
const char* const largeReadoutKey = "LargeReadout/Shown";
const char* const resultsServerKey = "results/server";
const char* const lastSerialKey = "results/lastSerial";
const char* const lastOperatorKey = "results/lastOperator";

// QSettings cannot be copied; returning it works because the temporary is built directly in the
// caller's place.
QSettings profile(const char* organisation = Product::organisation) {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, organisation, Product::name);
}
} // namespace

QString loadRecentFile() {
    QSettings own = profile();
    if (!own.contains(recentKey)) {
        // Taken over from the former store, and removed there, so that an
        // entry made since is never overwritten by the old one.
        QSettings former = profile(Product::formerOrganisation);
        // Reached only while the own store lacks the key; even an empty entry there counts as
        // present and blocks the takeover.
        if (former.contains(recentKey)) {
            own.setValue(recentKey, former.value(recentKey));
            former.remove(recentKey);
        }
    }
    return own.value(recentKey).toString();
}

void storeRecentFile(const QString& path) {
    profile().setValue(recentKey, path);
}

bool loadPlotShown() {
    return profile().value(plotKey, false).toBool();
}

void storePlotShown(bool shown) {
    profile().setValue(plotKey, shown);
}

bool loadLargeReadoutShown() {
    return profile().value(largeReadoutKey, false).toBool();
}

void storeLargeReadoutShown(bool shown) {
    profile().setValue(largeReadoutKey, shown);
}

QString loadResultsServer() {
    return profile().value(resultsServerKey).toString();
}

void storeResultsServer(const QString& uri) {
    // Removing the key leaves no empty entry behind, and loading still gives an empty text.
    if (uri.isEmpty())
        profile().remove(resultsServerKey);
    else
        profile().setValue(resultsServerKey, uri);
}

PartEntries loadLastPartEntries() {
    const QSettings store = profile();
    return {store.value(lastSerialKey).toString(), store.value(lastOperatorKey).toString()};
}

void storeLastPartEntries(const PartEntries& entries) {
    QSettings store = profile();
    store.setValue(lastSerialKey, entries.serial);
    store.setValue(lastOperatorKey, entries.operatorName);
}

QString abbreviatePath(const QString& path, int limit) {
    if (path.size() <= limit)
        return path;
    const QString native = QDir::toNativeSeparators(path);
    const QChar sep = QDir::separator();
    const int fileStart = native.lastIndexOf(sep) + 1;
    const QString fileName = native.mid(fileStart);
    // The root is "/" or, for a drive path, "C:\"; without a separator rootEnd is 0 and the loop
    // is skipped.
    const int rootEnd = native.startsWith(sep) ? 1 : native.indexOf(sep) + 1;
    const QString root = native.left(rootEnd);
    // Drop whole directories after the root until the rest fits.
    for (int cut = rootEnd; cut > 0 && cut < fileStart; cut = native.indexOf(sep, cut) + 1) {
        const QString candidate = root + "..." + native.mid(native.indexOf(sep, cut));
        if (candidate.size() <= limit)
            return candidate;
    }
    // The bare file name is returned uncut, even when it exceeds the limit.
    return fileName;
}
