/*
 * Counts the bytes written and the bytes served separately, each against the same limit, and
 * reports -1 once nothing is left. Unbuffered mode keeps QIODevice from reading ahead, so the
 * failure comes at the exact byte.
 */
#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>

// A device that takes or gives `limit` bytes and then fails, as a full or
// removed medium does.
class FailingDevice : public QIODevice {
  public:
    explicit FailingDevice(qint64 limit, QByteArray content = {})
        : m_limit(limit), m_content(std::move(content)) {
        open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    }
    QByteArray written;

  protected:
    qint64 writeData(const char* data, qint64 size) override {
        const qint64 room = m_limit - written.size();
        if (room <= 0)
            return -1;
        // A write across the limit is cut short: with limit 10 and 8 written, 5 bytes offered
        // store 2, and the next call fails.
        written.append(data, std::min(room, size));
        return std::min(room, size);
    }
    qint64 readData(char* data, qint64 size) override {
        const qint64 left = std::min<qint64>(m_limit, m_content.size()) - m_served;
        if (left <= 0)
            return -1;
        const qint64 n = std::min(left, size);
        std::memcpy(data, m_content.constData() + m_served, size_t(n));
        m_served += n;
        return n;
    }

  private:
    qint64 m_limit;
    QByteArray m_content;
    qint64 m_served = 0;
};
