#pragma once

#include "device/port.h"

#include <memory>

class QSerialPort;

// The real serial port, on QSerialPort. Lives in the thread that uses it.
class SerialLink : public Port {
public:
    SerialLink();
    ~SerialLink() override;

    OpenResult open(const QByteArray& name, qint32 baudRate) override;
    void close() override;
    bool isOpen() const override;
    std::optional<char> readByte(int timeoutMs) override;
    void write(const QByteArray& bytes) override;

    // The device a port name stands for: COMn maps to $KELVOT_COMn when set,
    // else to /dev/ttyS<n-1>; any other name is used as it stands.
    static QString deviceName(const QByteArray& portName);

private:
    std::unique_ptr<QSerialPort> m_port;
};
