#include "core/record/pointjournal.h"

#include "core/common/filesync.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <array>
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
// A base is written in records of about this size.
constexpr qsizetype baseChunk = 1 << 20;
// How many Kelvot may keep a journal in one directory at once.
constexpr int slotCount = 8;

// CRC-32 (the one of zip and PNG) eight bytes at a step, with a table for
// each byte of the step: the first change after an Open checks the whole list.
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

quint32 crc32(char type, QByteArrayView payload) {
    const CrcTables& t = crcTables();
    quint32 crc = 0xFFFFFFFFu;
    const auto add = [&](char byte) { crc = t[0][(crc ^ uchar(byte)) & 0xFF] ^ (crc >> 8); };
    add(type);
    const char* p = payload.data();
    const char* const end = p + payload.size();
    for (; end - p >= 8; p += 8) {
        const quint32 low = qFromLittleEndian<quint32>(p) ^ crc;
        const quint32 high = qFromLittleEndian<quint32>(p + 4);
        crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^
              t[4][low >> 24] ^ t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^
              t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
    }
    for (; p != end; ++p)
        add(*p);
    return crc ^ 0xFFFFFFFFu;
}

QByteArray timeBytes() {
    QByteArray bytes(8, Qt::Uninitialized);
    qToLittleEndian<qint64>(QDateTime::currentMSecsSinceEpoch(), bytes.data());
    return bytes;
}

QDateTime timeOf(QByteArrayView payload) {
    return QDateTime::fromMSecsSinceEpoch(qFromLittleEndian<qint64>(payload.data()));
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
        const bool timed = type == startRecord || type == addRecord || type == deleteRecord;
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
    JournalReplay found;
    for (int slot = 1; slot <= slotCount; ++slot) {
        const QString name = slotName(dir, slot);
        // Once a slot is ours, only a journal with records is worth a lock:
        // every lock costs a flush to the disk.
        if (m_lock && QFileInfo(name).size() == 0)
            continue;
        auto lock = std::make_unique<QLockFile>(name + ".lock");
        lock->setStaleLockTime(0); // held as long as its Kelvot runs, however long
        if (!lock->tryLock(0))
            continue;
        JournalReplay replay = readJournal(name);
        const bool recoverable = replay.state.unsaved > 0;
        if (recoverable || !m_lock) {
            m_lock = std::move(lock);
            m_file.setFileName(name);
            found = std::move(replay);
        }
        if (recoverable)
            break;
    }
    if (!m_lock)
        return fail();
    if (found.state.unsaved > 0) {
        m_recovery = std::move(found.state);
        m_recoveredSize = found.validSize;
    }
    return true;
}

bool PointJournal::resume() {
    if (!m_recovery)
        return true;
    m_recovery.reset();
    m_hasBase = true;
    // A record cut off at the end goes; new records follow the whole ones.
    return (openFile() && m_file.resize(m_recoveredSize) && syncFile(m_file)) || fail();
}

bool PointJournal::startAfresh(const QString& path) {
    if (!writing())
        return true;
    m_path = path;
    m_hasBase = false;
    if (!m_file.exists())
        return true;
    return (openFile() && m_file.resize(0) && syncFile(m_file)) || fail();
}

bool PointJournal::recordPath(const QString& path) {
    if (!writing())
        return true;
    m_path = path;
    return !m_hasBase || (append(pathRecord, path.toUtf8()) && flush());
}

bool PointJournal::recordAdd(const PointList& before, QByteArrayView line) {
    return !writing() ||
           (writeBase(before) && append(addRecord, timeBytes() + line.toByteArray()) && flush());
}

bool PointJournal::recordDelete(const PointList& before) {
    return !writing() || (writeBase(before) && append(deleteRecord, timeBytes()) && flush());
}

void PointJournal::remove() {
    m_file.close();
    if (m_lock)
        m_file.remove();
    m_lock.reset();
}

// The first change of a generation writes its start and the list it changes.
bool PointJournal::writeBase(const PointList& points) {
    if (m_hasBase)
        return true;
    m_hasBase = true;
    if (!append(startRecord, timeBytes() + m_path.toUtf8()))
        return false;
    // One buffer for all records: fresh memory for each would cost more
    // than the writing.
    QByteArray chunk;
    for (QByteArrayView line : points) {
        chunk += line;
        chunk += '\n';
        if (chunk.size() >= baseChunk) {
            if (!append(baseRecord, chunk))
                return false;
            chunk.resize(0);
        }
    }
    return chunk.isEmpty() || append(baseRecord, chunk);
}

// Writes a record; flush() makes it durable.
bool PointJournal::append(char type, QByteArrayView payload) {
    char header[headerSize] = {'K', 'J', type, 0};
    qToLittleEndian<quint32>(quint32(payload.size()), header + 4);
    qToLittleEndian<quint32>(crc32(type, payload), header + 8);
    if (openFile() && m_file.write(header, headerSize) == headerSize &&
        m_file.write(payload.data(), payload.size()) == payload.size())
        return true;
    return fail();
}

// A change is on the disk, with all its records, before the call returns.
bool PointJournal::flush() {
    return syncFile(m_file) || fail();
}

// Made at its first record; a new file's name is made durable too.
bool PointJournal::openFile() {
    if (m_file.isOpen())
        return true;
    const bool existed = m_file.exists();
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append) &&
           (existed || syncDirectory(QFileInfo(m_file).absolutePath()));
}

// A journal that cannot be written is given up: the program goes on without it.
bool PointJournal::fail() {
    m_failed = true;
    m_file.close();
    return false;
}
