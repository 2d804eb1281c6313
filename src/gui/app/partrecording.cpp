/*
 * Takes a finished part from the operator's dialog to the results station and reacts to the
 * station's answers. finishPart() and offerPendingParts() both hand parts over through record(),
 * which notes a summary under the part's uuid; the answers carry that uuid and are matched by it.
 * Being kept and being recorded are separate answers: the first frees the point list, the second
 * ends the summary with a status line. m_finishing ties the current list to the one part waiting
 * to be kept, and changes to the document meanwhile are noted in it.
 */
#include "gui/app/partrecording.h"

#include "core/common/product.h"
#include "core/common/userstore.h"
#include "core/inspection/inspection.h"
#include "core/record/pointdocument.h"
#include "core/settings/settings.h"
#include "gui/app/recordingtexts.h"
#include "gui/common/widgetprompts.h"
#include "gui/results/finishpartdialog.h"

#include <QMainWindow>
#include <QStatusBar>

PartRecording::PartRecording(QMainWindow* window, Inspection& inspection, PointDocument& document,
                             DialogPrompts& prompts, const Settings& settings, StationPaths paths)
    : m_window(window), m_inspection(inspection), m_document(document), m_prompts(prompts),
      m_settings(settings), m_station(std::move(paths)) {
    connect(&m_station, &ResultsStation::partKept, this, &PartRecording::kept);
    connect(&m_station, &ResultsStation::partNotKept, this, &PartRecording::notKept);
    connect(&m_station, &ResultsStation::partRecorded, this, &PartRecording::recorded);
    connect(&m_station, &ResultsStation::recordingFailed, this, &PartRecording::failed);
    connect(&m_document, &PointDocument::listReplaced, this, &PartRecording::listReplaced);
    connect(&m_document, &PointDocument::pointAdded, this, [this] {
        // Only the first point sets the start; later ones find it valid.
        if (!m_started.isValid())
            m_started = QDateTime::currentDateTimeUtc();
    });
    connect(&m_document, &PointDocument::lastPointDeleted, this, [this] {
        // The flag outlasts the size: with 12 points finished, deleting one and taking another
        // gives 12 again, but the last is no longer the part's. Deleting from 14 to 13 touches
        // only points taken since.
        if (m_finishing && m_document.points().size() < m_finishing->points)
            m_finishing->listChanged = true;
    });
}

// The dialog first, then File > New's question: only a part whose list the
// operator lets go is recorded. Save-key points that come meanwhile wait,
// and begin the next part.
void PartRecording::finishPart(const QString& planName) {
    const Language language = m_settings.language;
    // m_finishing has room for one part, so a second must wait until the first is kept or refused.
    if (m_finishing) {
        showStatus(RecordingText::stillKeeping.in(language));
        return;
    }
    if (m_inspection.count() == 0) {
        showStatus(RecordingText::noPlan.in(language));
        return;
    }
    if (m_document.points().isEmpty()) {
        showStatus(RecordingText::noPoints.in(language));
        return;
    }
    // Opened before the dialog and held until return, so it spans both questions.
    const PointDocument::CommandScope command(m_document);
    FinishPartDialog dialog(loadLastPartEntries(), language, m_window);
    // end() can be called while either question is open, so m_ended is tested after each.
    if (m_prompts.execDialog(dialog) != QDialog::Accepted || m_ended)
        return;
    if (!m_document.confirmDiscard() || m_ended)
        return;
    const PartEntries entries = dialog.entries();
    // Stored only after both questions are agreed to; a cancelled finish leaves the earlier
    // entries as they were.
    storeLastPartEntries(entries);
    const QDateTime finished = QDateTime::currentDateTimeUtc();
    const PartRecord part =
        recordPart(m_inspection, m_document.points(),
                   {planName, entries.serial, stationName(), entries.operatorName,
                    m_started.isValid() ? m_started : finished, finished});
    // Set before the part is handed over, because kept() and notKept() look for this uuid.
    m_finishing = Finishing{part.uuid, m_document.points().size()};
    record(part);
    showStatus(RecordingText::recording.in(language).arg(part.serial));
}

void PartRecording::offerPendingParts() {
    const std::vector<PartRecord> parts = m_station.pendingParts();
    if (parts.empty() || m_ended)
        return;
    const Language language = m_settings.language;
    const QString question = parts.size() == 1
                                 ? RecordingText::pendingOne.in(language)
                                 : RecordingText::pendingMany.in(language).arg(parts.size());
    if (m_prompts.message(question, Product::name, UserPrompts::Buttons::YesNo,
                          UserPrompts::Icon::Question) != UserPrompts::Answer::Yes ||
        m_ended)
        return;
    // These parts never enter m_finishing, so kept() passes over them and the list on the screen
    // is left alone.
    for (const PartRecord& part : parts)
        record(part);
}

void PartRecording::applyServer() {
    const ServerAddressReading server = configuredServer();
    m_station.setServer(server.address);
    if (!server.error.isEmpty())
        showStatus(server.error);
}

void PartRecording::record(const PartRecord& part) {
    Summary summary{part.serial, part.outCount()};
    for (const Characteristic& c : part.characteristics) {
        // Each test adds 0 or 1. Of 5 characteristics, 4 with a tolerance and one of those not
        // measured, toleranced is 4 and notMeasured 1; one without a tolerance counts in neither.
        summary.toleranced += c.tolerance.has_value();
        summary.notMeasured += c.tolerance && c.verdict == Verdict::NotMeasured;
    }
    // Noted before the station gets the part, since its answers bring only the uuid and no serial
    // or counts.
    m_parts[part.uuid] = summary;
    m_station.record(part);
}

// The part is safe on the disk: its list may go, and the points taken since
// it was finished begin the next one. A list replaced meanwhile, or cut
// below the part's points, stays as the operator left it.
void PartRecording::kept(const QUuid& uuid) {
    if (!m_finishing || m_finishing->uuid != uuid)
        return;
    // Emptied before the list is cut, so a listReplaced raised by that finds no part to mark.
    const Finishing finishing = *std::exchange(m_finishing, std::nullopt);
    // With 12 points finished and 3 taken since, 15 >= 12 holds and the next list starts after the
    // first 12.
    if (!finishing.listChanged && m_document.points().size() >= finishing.points)
        m_document.startNextList(finishing.points);
}

void PartRecording::notKept(const QUuid& uuid, const QString& problem) {
    // Lets the operator finish the same list again; its points are not touched.
    if (m_finishing && m_finishing->uuid == uuid)
        m_finishing.reset();
    const Summary summary = m_parts[uuid];
    m_parts.erase(uuid);
    m_prompts.message(RecordingText::notKept.in(m_settings.language).arg(summary.serial, problem),
                      Product::name, UserPrompts::Buttons::Ok, UserPrompts::Icon::Error);
}

void PartRecording::recorded(const QUuid& uuid) {
    const auto found = m_parts.find(uuid);
    if (found == m_parts.end())
        return;
    const Summary s = found->second;
    m_parts.erase(found);
    const Language language = m_settings.language;
    // Without tolerances the count would read "0 of 0 OUT", so another text is used.
    if (s.toleranced == 0) {
        showStatus(RecordingText::recordedUntoleranced.in(language).arg(s.serial));
        return;
    }
    // One arg() call fills all the places at once, so a serial that itself contains "%2" stays as
    // typed; chained calls would replace it.
    QString text = RecordingText::recorded.in(language).arg(s.serial, QString::number(s.out),
                                                            QString::number(s.toleranced));
    if (s.notMeasured > 0)
        text += RecordingText::notMeasured.in(language).arg(s.notMeasured);
    showStatus(text);
}

// Leaves m_finishing alone: only kept() and notKept() decide about the list.
void PartRecording::failed(const QUuid& uuid, const QString& problem) {
    const Summary summary = m_parts[uuid];
    m_parts.erase(uuid);
    m_prompts.message(
        RecordingText::notWritten.in(m_settings.language).arg(summary.serial, problem),
        Product::name, UserPrompts::Buttons::Ok, UserPrompts::Icon::Error);
}

void PartRecording::listReplaced() {
    // The size alone would not tell: a new list of 20 points passes the check against 12, and its
    // first 12 would be dropped.
    if (m_finishing)
        m_finishing->listChanged = true;
    // An empty list waits for its first point to set the start; one that arrives with points
    // starts now.
    m_started = m_document.points().isEmpty() ? QDateTime() : QDateTime::currentDateTimeUtc();
}

void PartRecording::showStatus(const QString& text) {
    m_window->statusBar()->showMessage(text);
}
