#include "core/settings/settingsfile.h"

#include "core/settings/settingchoices.h"

#include <QDir>
#include <QFile>

#include <array>
#include <limits>

namespace {

enum class Key { Axis, Baud, Port, Format, Language, LastFile };

struct KeyField {
    Key key;
    const char* field; // the key word with its colon and blanks: 12 characters
};

// The order in which the fields are searched, and written.
constexpr std::array<KeyField, 6> keyFields{{
    {Key::Axis, "Axis:       "},
    {Key::Baud, "Baud:       "},
    {Key::Port, "Port:       "},
    {Key::Format, "Format:     "},
    {Key::Language, "Language:   "},
    {Key::LastFile, "LastFile:   "},
}};

constexpr int maxLineLength = 511; // including the line break
constexpr int maxPortLength = 79;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isLineBreak(char c) {
    return c == '\n' || c == '\r';
}

// Characters never taken as the first one of a line.
bool skippedAtLineStart(unsigned char c) {
    return (c < 0x2A && c != '\n' && c != '\r') || c >= 0x80;
}

// A cursor over one line with the scanning steps the reader needs.
class LineScanner {
  public:
    explicit LineScanner(const QByteArray& line) : m_line(line) {}

    void skipSpace() {
        while (m_pos < m_line.size() && isSpace(m_line[m_pos]))
            ++m_pos;
    }
    int pos() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_line.size(); }

    QByteArray word() {
        skipSpace();
        const int start = m_pos;
        while (m_pos < m_line.size() && !isSpace(m_line[m_pos]))
            ++m_pos;
        return m_line.mid(start, m_pos - start);
    }

    char nonSpaceChar() {
        skipSpace();
        return atEnd() ? 0 : m_line[m_pos++];
    }

    // An integer with optional sign; base 10, or chosen by its prefix when
    // `prefixedBase` is set (0x hexadecimal, leading 0 octal).
    std::optional<qint64> integer(bool prefixedBase) {
        skipSpace();
        int p = m_pos;
        bool negative = false;
        if (p < m_line.size() && (m_line[p] == '+' || m_line[p] == '-'))
            negative = m_line[p++] == '-';
        int base = 10;
        if (prefixedBase && p < m_line.size() && m_line[p] == '0') {
            base = 8;
            if (p + 2 < m_line.size() && (m_line[p + 1] == 'x' || m_line[p + 1] == 'X') &&
                digitValue(m_line[p + 2], 16) >= 0) {
                base = 16;
                p += 2;
            }
        }
        const int digitsStart = p;
        qint64 value = 0;
        constexpr qint64 limit = std::numeric_limits<qint32>::max() + qint64(1);
        for (int d; p < m_line.size() && (d = digitValue(m_line[p], base)) >= 0; ++p)
            value = std::min(value * base + d, limit); // saturates: out of range anyway
        if (p == digitsStart)
            return std::nullopt;
        m_pos = p;
        return negative ? -value : value;
    }

  private:
    static int digitValue(char c, int base) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        return d < base ? d : -1;
    }

    const QByteArray& m_line;
    int m_pos = 0;
};

// The values as they stand in the file; format and language become their
// types only once they are known to be in range.
struct Reading {
    SettingsValues values;
    int format = 0;
    char language = 0;
    QByteArray portRead;
    int tally = 0;
};

// One line, without its line break. A NUL byte ends it: what follows is noise.
void readLine(QByteArray line, Reading& r) {
    if (const int nul = line.indexOf('\0'); nul >= 0)
        line.truncate(nul);
    const KeyField* kind = nullptr;
    for (const KeyField& k : keyFields) {
        if (line.contains(k.field)) {
            kind = &k;
            break;
        }
    }
    if (!kind)
        return;

    LineScanner scan(line);
    scan.word(); // the key word, or whatever stands first
    int items = 1;
    switch (kind->key) {
    case Key::Axis:
    case Key::Format:
        if (auto v = scan.integer(false)) {
            (kind->key == Key::Axis ? r.values.axisCount : r.format) = int(*v);
            items = 2;
        }
        break;
    case Key::Baud:
        if (auto v = scan.integer(true)) {
            r.values.baudRate = *v;
            items = 2;
        }
        break;
    case Key::Port: {
        const QByteArray port = scan.word();
        if (!port.isEmpty() && port.size() <= maxPortLength) {
            r.portRead = port;
            items = 2;
        }
        break;
    }
    case Key::Language:
        if (char c = scan.nonSpaceChar()) {
            r.language = c;
            items = 2;
        }
        break;
    case Key::LastFile: {
        scan.skipSpace();
        const int valueStart = scan.pos();
        const QByteArray value = scan.word();
        r.values.lastFile = value.size() >= 2 ? line.mid(valueStart) : QByteArray();
        return; // adds nothing to the tally
    }
    }
    r.tally += items;
}

// Every value within the range its choices span; a rate between two offered
// ones (14400) is valid too.
bool isValid(const Reading& r) {
    const SettingsValues& v = r.values;
    const auto axes = axesChoices();
    const auto bauds = baudChoices();
    const auto formats = formatChoices();
    return r.tally >= 10 && v.axisCount >= axes.front().count && v.axisCount <= axes.back().count &&
           (r.language == char(Language::German) || r.language == char(Language::English)) &&
           r.format >= int(formats.front().format) && r.format <= int(formats.back().format) &&
           v.baudRate >= bauds.front().rate && v.baudRate <= bauds.back().rate &&
           isPortName(v.portName);
}

} // namespace

bool isPortName(const QByteArray& name) {
    if (name.contains("COM"))
        return true;
    const QString path = QFile::decodeName(name);
    return path.startsWith("/dev/") && path.size() > 5 && QDir::cleanPath(path) == path;
}

QString settingsFilePath(const QString& startDir) {
    return startDir.endsWith('/') ? startDir + "Kelvot.cfg" : startDir + "/Kelvot.cfg";
}

std::optional<SettingsValues> parseSettingsFile(QIODevice& in, const SettingsValues& start) {
    Reading r{start, int(start.outputFormat), char(start.language), {}, 0};
    QByteArray line;
    bool atLineStart = true;
    char buffer[65536];
    qint64 n;
    while ((n = in.read(buffer, sizeof buffer)) > 0) {
        for (qint64 i = 0; i < n; ++i) {
            const char c = buffer[i];
            if (atLineStart && skippedAtLineStart(uchar(c)))
                continue;
            atLineStart = false;
            line += c;
            if (isLineBreak(c)) {
                readLine(line.chopped(1), r);
            } else if (line.size() < maxLineLength) {
                continue;
            }
            // A finished line, or one that outgrew its length: an overlong
            // piece is dropped and the rest is read as a line of its own.
            line.clear();
            atLineStart = true;
        }
    }
    r.values.portName = r.portRead; // no Port line leaves the name empty
    if (!isValid(r))
        return std::nullopt;
    r.values.outputFormat = OutputFormat(r.format);
    r.values.language = Language(r.language);
    return r.values;
}

QByteArray formatSettingsFile(const SettingsValues& v) {
    const std::array<QByteArray, 6> values{
        QByteArray::number(v.axisCount),         QByteArray::number(v.baudRate),  v.portName,
        QByteArray::number(int(v.outputFormat)), QByteArray(1, char(v.language)), v.lastFile};
    QByteArray out;
    for (size_t i = 0; i < keyFields.size(); ++i)
        out += QByteArray(keyFields[i].field) + ' ' + values[i] + '\n';
    return out;
}

FileWrite writeSettingsFile(const QString& path, const SettingsValues& values) {
    return writeFileSafely(path, formatSettingsFile(values));
}
