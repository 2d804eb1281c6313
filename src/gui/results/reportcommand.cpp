#include "gui/results/reportcommand.h"

#include "core/common/product.h"
#include "core/common/regularfile.h"
#include "core/results/resultscommand.h"
#include "core/settings/settings.h"
#include "core/settings/settingsfile.h"
#include "gui/results/partreport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

// The window's language: that of the settings in the folder Kelvot is
// started from, as the window reads them.
Language windowLanguage() {
    SettingsValues start;
    start.language = userLocaleLanguage();
    QFile file(settingsFilePath(QDir::currentPath() + '/'));
    if (openRegularFile(file))
        if (const std::optional<SettingsValues> read = parseSettingsFile(file, start))
            return read->language;
    return start.language;
}

// What Qt notes while the window system starts (a missing runtime folder)
// is not the command's to say: standard error holds its refusal alone.
void dropQtNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int runReportCommand(int argc, char** argv) {
    // Nothing is shown: the report is drawn in memory whatever display there is or is not.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QtMessageHandler previous = qInstallMessageHandler(dropQtNotes);
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(previous);
    QCoreApplication::setApplicationName(Product::name);
    QCoreApplication::setApplicationVersion(Product::version);
    QFile out;
    QFile err;
    if (!out.open(stdout, QIODevice::WriteOnly) || !err.open(stderr, QIODevice::WriteOnly))
        return 2;
    const Language language = windowLanguage();
    return runResultsCommand(
        QCoreApplication::arguments().mid(2), out, err,
        [language](const PartRecord& part) { return partReportPdf(part, language); });
}
