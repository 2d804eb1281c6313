#pragma once

#include <QByteArrayView>
#include <QString>

// The outcome of writing a file: written, or the system's reason why not.
struct FileWrite {
    QString problem; // empty once written

    explicit operator bool() const { return problem.isEmpty(); }
};

// Writes `bytes` as the file at `path`, durably, or leaves the old file
// whole: a failure at any step (writing, syncing, closing, renaming; a full
// medium, a file size limit, a device error) keeps its old bytes and says
// why, in the system's words.
//
// The bytes go to a new file beside it, which replaces it by a rename once
// it is synced and closed. Where no file can be made beside it (a writable
// file in a folder without write permission) it is written in place: its
// new size is reserved first, and its old bytes, kept in memory, are put
// back when a later step fails.
FileWrite writeFileSafely(const QString& path, QByteArrayView bytes);
