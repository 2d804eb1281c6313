#pragma once

#include <QByteArray>

#include <optional>

// A serial port as the acquisition cycle uses it. The real one is SerialLink;
// tests script their own.
class Port {
  public:
    // Held: another program has the port; AccessDenied: the user may not
    // open it; NotPresent: there is no such device.
    enum class OpenResult { Opened, AccessDenied, Held, NotPresent, Unavailable };

    virtual ~Port() = default;

    // Opens and configures the named port (8N1, no flow control, RTS on,
    // DTR off, exclusive, queues emptied). A port already open is closed first.
    virtual OpenResult open(const QByteArray& name, qint32 baudRate) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // One byte: at once when one is waiting, otherwise after at most
    // `timeoutMs`; nothing when none came or the port failed. A port may hold
    // the bytes of a line back until its line feed has come, but only
    // briefly, so that a line that stops short still ends about `timeoutMs`
    // after its last byte.
    virtual std::optional<char> readByte(int timeoutMs) = 0;
    // Whether a received byte waits to be read; never waits for one. Bytes
    // held back do not count.
    virtual bool inputWaiting() = 0;

    // Sends the bytes; gives up after 20 ms per byte plus 100 ms.
    virtual void write(const QByteArray& bytes) = 0;
};
