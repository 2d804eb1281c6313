#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

// The text of a PDF as pdftotext (poppler-utils, which scripts/deps
// installs) reads it, pages parted by form feeds; empty without the program
// (`pdftotextMissing()` says so) or when it fails.
inline QString pdftotext() {
    return QStandardPaths::findExecutable("pdftotext");
}

inline QString pdftotextMissing() {
    return "pdftotext is not installed (poppler-utils; scripts/deps installs it)";
}

inline QString pdfText(const QString& pdfPath) {
    QProcess process;
    process.start(pdftotext(), {"-layout", pdfPath, "-"});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}
