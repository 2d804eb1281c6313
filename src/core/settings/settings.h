#pragma once

#include "core/common/language.h"

#include <QByteArray>
#include <QMutex>

#include <atomic>

// How a point list is written; the settings file stores the number.
enum class OutputFormat : int { TextDecimalPoint = 0, TextDecimalComma = 1, ExcelCsv = 2 };

// A plain copy of the six settings, as read from or written to the settings file.
struct SettingsValues {
    int axisCount = 2;
    qint64 baudRate = 9600;
    QByteArray portName = "COM1";
    OutputFormat outputFormat = OutputFormat::TextDecimalPoint;
    Language language = Language::English;
    QByteArray lastFile;

    bool operator==(const SettingsValues&) const = default;
};

// The settings in force. The UI thread owns them; the acquisition thread reads
// axisCount, baudRate and portName, so those are atomic or locked. A writer
// stores a new port or rate before it raises the reopen request.
class Settings {
  public:
    std::atomic<int> axisCount{0};
    std::atomic<qint32> baudRate{0};
    OutputFormat outputFormat = OutputFormat::TextDecimalPoint;
    Language language = Language::English;
    QByteArray lastFile;

    QByteArray portName() const {
        QMutexLocker lock(&m_portLock);
        return m_portName;
    }
    void setPortName(const QByteArray& name) {
        QMutexLocker lock(&m_portLock);
        m_portName = name;
    }

    SettingsValues values() const;
    void assign(const SettingsValues& v);

  private:
    mutable QMutex m_portLock;
    QByteArray m_portName;
};
