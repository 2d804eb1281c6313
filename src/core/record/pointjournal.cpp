#include "core/record/pointjournal.h"

#include "core/common/filesync.h"
#include "core/record/crc32.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtEndian>

#include <optional>
#include <vector>

namespace {

// Record: "KJ", its type, a zero byte, the payload's length and a CRC-32 of
// the type and the payload (both little-endian), then the payload.
constexpr qsizetype headerSize = 12;
constexpr char startRecord = 'S';  // time, path: a new generation, nothing unsaved
constexpr char pathRecord = 'P';   // path
constexpr char baseRecord = 'B';   // point lines, each ended by a line feed
constexpr char addRecord = 'A';    // time, point line
constexpr char deleteRecord = 'D'; // time
constexpr char planRecord = 'L';   // time, the text of an unsaved plan (written before plans in
                                   // force were kept; read as such a plan)
// time, a flags byte (1: saved), the plan file's and the open feature's
// names (each its length, four bytes, then UTF-8), the plan's text (none: no plan)
constexpr char planInForceRecord = 'F';
// A base is written in records of about this size.
constexpr qsizetype baseChunk = 1 << 20;
// How many Kelvot may keep a journal in one directory at once.
constexpr int slotCount = 8;

quint32 crc32(char type, QByteArrayView payload) {
    return crc32Of(payload, crc32Of(QByteArrayView(&type, 1)));
}

QByteArray timeBytes() {
    QByteArray bytes(8, Qt::Uninitialized);
    qToLittleEndian<qint64>(QDateTime::currentMSecsSinceEpoch(), bytes.data());
    return bytes;
}

QDateTime timeOf(QByteArrayView payload) {
    return QDateTime::fromMSecsSinceEpoch(qFromLittleEndian<qint64>(payload.data()));
}

void appendName(QByteArray& bytes, const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    char length[4];
    qToLittleEndian<quint32>(quint32(utf8.size()), length);
    bytes.append(length, 4).append(utf8);
}

// A name from the front of `bytes`, which then holds what follows it.
std::optional<QString> takeName(QByteArrayView& bytes) {
    if (bytes.size() < 4)
        return std::nullopt;
    const qint64 length = qFromLittleEndian<quint32>(bytes.data());
    if (length > bytes.size() - 4)
        return std::nullopt;
    const QString name = QString::fromUtf8(bytes.sliced(4, length));
    bytes = bytes.sliced(4 + length);
    return name;
}

QByteArray planPayload(const JournalPlan& plan) {
    QByteArray bytes = timeBytes();
    bytes.append(char(plan.saved ? 1 : 0));
    appendName(bytes, plan.file);
    appendName(bytes, plan.openFeature);
    return bytes + plan.text;
}

std::optional<JournalPlan> planOf(QByteArrayView payload) {
    QByteArrayView rest = payload.sliced(8);
    if (rest.isEmpty() || uchar(rest[0]) > 1)
        return std::nullopt;
    const bool saved = rest[0] == 1;
    rest = rest.sliced(1);
    const std::optional<QString> file = takeName(rest);
    const std::optional<QString> open = file ? takeName(rest) : std::nullopt;
    if (!open)
        return std::nullopt;
    return JournalPlan{rest.toByteArray(), *file, saved, *open};
}

QString slotName(const QString& dir, int slot) {
    const QString name =
        slot == 1 ? QStringLiteral("Kelvot.journal") : QString("Kelvot-%1.journal").arg(slot);
    return QDir(dir).filePath(name);
}

JournalReplay readJournal(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? replayJournal(file.readAll()) : JournalReplay{};
}

// The list the records rebuild, with which of its points are unsaved.
class Replayer {
  public:
    bool apply(char type, QByteArrayView payload) {
        const bool timed = type == startRecord || type == addRecord || type == deleteRecord ||
                           type == planRecord || type == planInForceRecord;
        if (timed && payload.size() < 8)
            return false;
        switch (type) {
        case startRecord:
            m_state.points.clear();
            m_added.clear();
            m_state.path = QString::fromUtf8(payload.sliced(8));
            break;
        case pathRecord:
            m_state.path = QString::fromUtf8(payload);
            break;
        case baseRecord:
            addBase(payload);
            break;
        case addRecord:
            m_state.points.append(payload.sliced(8));
            m_added.push_back(true);
            break;
        case planRecord:
            m_state.plan = {payload.sliced(8).toByteArray(), {}, false, {}};
            break;
        case planInForceRecord:
            if (const std::optional<JournalPlan> plan = planOf(payload))
                m_state.plan = *plan;
            else
                return false;
            break;
        case deleteRecord:
            if (!m_state.points.isEmpty()) {
                m_state.points.removeLast();
                m_added.pop_back();
            }
            break;
        default:
            return false;
        }
        if (timed)
            m_state.lastChange = timeOf(payload);
        return true;
    }

    JournalRecovery finish() {
        m_state.unsaved = int(std::count(m_added.begin(), m_added.end(), true));
        return std::move(m_state);
    }

  private:
    void addBase(QByteArrayView lines) {
        while (!lines.isEmpty()) {
            const qsizetype end = lines.indexOf('\n');
            m_state.points.append(lines.first(end));
            m_added.push_back(false);
            lines = lines.sliced(end + 1);
        }
    }

    JournalRecovery m_state;
    std::vector<bool> m_added;
};

// Why no journal could be taken in `dir`: what making a file there says. A
// lock file holds a few bytes, so the probe writes one: on a full medium a
// file can be made, but not written.
QString whyNoSlot(const QString& dir) {
    QTemporaryFile probe(QDir(dir).filePath("Kelvot-XXXXXX.probe"));
    if (!probe.open() || probe.write("K", 1) != 1 || !probe.flush())
        return probe.errorString();
    return QStringLiteral("all %1 journal names are in use").arg(slotCount);
}

bool validBase(QByteArrayView payload) {
    return payload.isEmpty() || payload.endsWith('\n');
}

} // namespace

JournalReplay replayJournal(QByteArrayView bytes) {
    Replayer replayer;
    qint64 pos = 0;
    while (bytes.size() - pos >= headerSize) {
        const char* header = bytes.data() + pos;
        const char type = header[2];
        const qint64 length = qFromLittleEndian<quint32>(header + 4);
        if (header[0] != 'K' || header[1] != 'J' || header[3] != 0 ||
            length > bytes.size() - pos - headerSize)
            break;
        const QByteArrayView payload = bytes.sliced(pos + headerSize, length);
        if (qFromLittleEndian<quint32>(header + 8) != crc32(type, payload) ||
            (type == baseRecord && !validBase(payload)) || !replayer.apply(type, payload))
            break;
        pos += headerSize + length;
    }
    return {replayer.finish(), pos};
}

PointJournal::PointJournal() = default;
PointJournal::~PointJournal() = default;

bool PointJournal::open(const QString& dir) {
    m_dir = dir;
    if (takeSlot(true))
        return true;
    m_file.setFileName(slotName(dir, 1));
    return fail(whyNoSlot(dir));
}

// Takes the lock of a journal that no running Kelvot holds. With
// `adoptRecovery` it prefers one that a run which did not end properly left
// with unsaved points; without, it passes such journals over: they wait for
// the next start.
bool PointJournal::takeSlot(bool adoptRecovery) {
    JournalReplay found;
    for (int slot = 1; slot <= slotCount; ++slot) {
        const QString name = slotName(m_dir, slot);
        const QFileInfo info(name);
        if (info.exists() && !info.isFile())
            continue; // its name is taken by a folder
        // Once a slot is ours, only a journal with records is worth a lock:
        // every lock costs a flush to the disk.
        if (m_lock && info.size() == 0)
            continue;
        auto lock = std::make_unique<QLockFile>(name + ".lock");
        lock->setStaleLockTime(0); // held as long as its Kelvot runs, however long
        if (!lock->tryLock(0))
            continue;
        JournalReplay replay = readJournal(name);
        const bool recoverable = replay.state.unsaved > 0 || replay.state.plan.unsaved();
        if (recoverable && !adoptRecovery)
            continue;
        if (recoverable || !m_lock) {
            m_lock = std::move(lock);
            m_file.setFileName(name);
            found = std::move(replay);
        }
        if (recoverable || !adoptRecovery)
            break;
    }
    if (!m_lock)
        return false;
    if (found.state.unsaved > 0 || found.state.plan.unsaved()) {
        m_recovery = std::move(found.state);
        m_recoveredSize = found.validSize;
    }
    return true;
}

bool PointJournal::retry(const PointList& points) {
    if (isProtected() || m_recovery || m_released)
        return isProtected();
    m_file.close();
    const QFileInfo current(m_file.fileName());
    if (!m_lock || (current.exists() && !current.isFile())) {
        m_lock.reset();
        if (!takeSlot(false))
            return fail(whyNoSlot(m_dir));
    }
    m_problem.clear();
    return writeGeneration(points);
}

bool PointJournal::resume() {
    if (!m_recovery || m_released)
        return true;
    m_hasBase = true;
    m_baseCount = m_recovery->points.size() - m_recovery->unsaved;
    m_plan = m_recovery->plan;
    m_recovery.reset();
    // A record cut off at the end goes; new records follow the whole ones.
    return (openFile() && m_file.resize(m_recoveredSize) && syncFile(m_file)) ||
           fail(m_file.errorString());
}

bool PointJournal::startAfresh(const QString& path) {
    if (m_recovery)
        return true;
    m_path = path;
    m_hasBase = false;
    if (!writing() || (!m_file.exists() && m_plan.text.isEmpty()))
        return isProtected();
    return (openFile() && m_file.resize(0) && writePlan() && syncFile(m_file)) ||
           fail(m_file.errorString());
}

bool PointJournal::recordPath(const QString& path) {
    if (m_recovery)
        return true;
    m_path = path;
    if (!writing())
        return isProtected();
    return !m_hasBase || (append(pathRecord, path.toUtf8()) && flush());
}

bool PointJournal::recordAdds(const PointList& before, const QList<QByteArray>& lines) {
    if (m_recovery)
        return true;
    if (!startGeneration(before))
        return false;
    if (!writing())
        return true;
    const QByteArray time = timeBytes();
    for (const QByteArray& line : lines)
        if (!append(addRecord, time + line))
            return false;
    return flush();
}

bool PointJournal::recordDelete(const PointList& before) {
    if (m_recovery)
        return true;
    const bool started = startGeneration(before);
    m_baseCount = std::min(m_baseCount, before.size() - 1);
    return started && (!writing() || (append(deleteRecord, timeBytes()) && flush()));
}

bool PointJournal::recordPlan(const JournalPlan& plan) {
    m_plan = plan;
    if (m_recovery)
        return true;
    if (!writing())
        return isProtected();
    return append(planInForceRecord, planPayload(plan)) && flush();
}

void PointJournal::remove() {
    if (m_released)
        return;
    m_plan = {};
    m_file.close();
    if (m_lock)
        m_file.remove();
    m_lock.reset();
}

void PointJournal::release() {
    m_released = true;
    m_file.close();
    m_lock.reset();
}

// The first change of a generation writes its start and the list it changes.
bool PointJournal::startGeneration(const PointList& before) {
    if (m_hasBase)
        return isProtected();
    m_hasBase = true;
    m_baseCount = before.size();
    return !writing() || writeBase(before, m_baseCount);
}

// The journal afresh, as the records since the generation's start would
// have left it: its start, the points it began with, the later ones added.
bool PointJournal::writeGeneration(const PointList& points) {
    if (!openFile() || !m_file.resize(0) || !writePlan())
        return fail(m_file.errorString());
    if (m_hasBase) {
        const qsizetype base = std::min(m_baseCount, points.size());
        if (!writeBase(points, base))
            return false;
        for (qsizetype i = base; i < points.size(); ++i)
            if (!append(addRecord, timeBytes() + points.at(i).toByteArray()))
                return false;
    }
    return flush();
}

// The start record and the first `count` points as the base.
bool PointJournal::writeBase(const PointList& points, qsizetype count) {
    if (!append(startRecord, timeBytes() + m_path.toUtf8()))
        return false;
    // One buffer for all records: fresh memory for each would cost more
    // than the writing.
    QByteArray chunk;
    for (qsizetype i = 0; i < count; ++i) {
        chunk += points.at(i);
        chunk += '\n';
        if (chunk.size() >= baseChunk) {
            if (!append(baseRecord, chunk))
                return false;
            chunk.resize(0);
        }
    }
    return chunk.isEmpty() || append(baseRecord, chunk);
}

// The plan in force at the head of a journal written afresh.
bool PointJournal::writePlan() {
    return m_plan.text.isEmpty() || append(planInForceRecord, planPayload(m_plan));
}

// Writes a record; flush() makes it durable.
bool PointJournal::append(char type, QByteArrayView payload) {
    char header[headerSize] = {'K', 'J', type, 0};
    qToLittleEndian<quint32>(quint32(payload.size()), header + 4);
    qToLittleEndian<quint32>(crc32(type, payload), header + 8);
    if (openFile() && m_file.write(header, headerSize) == headerSize &&
        m_file.write(payload.data(), payload.size()) == payload.size())
        return true;
    return fail(m_file.errorString());
}

// A change is on the disk, with all its records, before the call returns.
bool PointJournal::flush() {
    return syncFile(m_file) || fail(m_file.errorString());
}

// Made at its first record; a new file's name is made durable too.
bool PointJournal::openFile() {
    if (m_file.isOpen())
        return true;
    const bool existed = m_file.exists();
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append) &&
           (existed || syncDirectory(QFileInfo(m_file).absolutePath()));
}

// Unprotected: records are not written until retry() succeeds.
bool PointJournal::fail(const QString& problem) {
    m_problem = problem.isEmpty() ? QStringLiteral("?") : problem;
    m_file.close();
    return false;
}
