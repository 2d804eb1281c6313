#pragma once

#include "core/device/port.h"

#include <QString>

#include <memory>

class QSerialPort;

// The real serial port, on QSerialPort. It is created and used by one thread,
// the one that calls it. A port whose reads or writes fail (the device was
// unplugged or hung up) closes itself, so it neither spins nor keeps failing.
// Where the driver can, it hands received bytes on a line at a time (see
// Port::readByte), which spares the thread a wake-up for every byte.
class SerialLink : public Port {
  public:
    SerialLink();
    ~SerialLink() override;

    OpenResult open(const QByteArray& name, qint32 baudRate) override;
    void close() override;
    bool isOpen() const override;
    std::optional<char> readByte(int timeoutMs) override;
    bool inputWaiting() override;
    void write(const QByteArray& bytes) override;

    // The device a port name stands for: COMn maps to $KELVOT_COMn when set,
    // else to /dev/ttyS<n-1>; any other name is used as it stands.
    static QString deviceName(const QByteArray& portName);

    // The bytes of a line that has not ended are handed on at the latest
    // this long after they came.
    static constexpr int unendedLineSliceMs = 50;

  private:
    void configure(qint32 baudRate);
    bool waitForInput(int timeoutMs);
    void setLinesGathered(bool gathered);
    void dropIfFailed();

    std::unique_ptr<QSerialPort> m_port;
    bool m_linesGathered = false;
};
