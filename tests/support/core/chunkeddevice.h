#pragma once

#include <QByteArrayView>
#include <QIODevice>

#include <algorithm>
#include <cstring>

// A read-only device that hands out its bytes at most `piece` at a time, as a
// pipe or a slow disk may: a reader must carry a line from one read into the next.
class ChunkedDevice final : public QIODevice {
  public:
    ChunkedDevice(QByteArrayView bytes, qint64 piece) : m_bytes(bytes), m_piece(piece) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

  protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = std::min({maxSize, m_piece, m_bytes.size() - m_pos});
        if (n > 0)
            std::memcpy(data, m_bytes.data() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    QByteArrayView m_bytes;
    qint64 m_piece;
    qint64 m_pos = 0;
};
