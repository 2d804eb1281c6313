#include "core/device/seriallink.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSerialPort>

namespace {

// Sending n bytes may take 20 ms per byte plus 100 ms before it is given up.
int writeTimeoutMs(qsizetype byteCount) { return int(20 * byteCount + 100); }

bool isFailure(QSerialPort::SerialPortError error) {
    return error != QSerialPort::NoError && error != QSerialPort::TimeoutError;
}

} // namespace

SerialLink::SerialLink() = default;
SerialLink::~SerialLink() = default;

QString SerialLink::deviceName(const QByteArray& portName) {
    static const QRegularExpression comName("^COM([1-9][0-9]{0,2})$");
    const QString name = QFile::decodeName(portName);
    const QRegularExpressionMatch match = comName.match(name);
    if (!match.hasMatch())
        return name;
    const QString mapped = qEnvironmentVariable(("KELVOT_" + portName).constData());
    if (!mapped.isEmpty())
        return mapped;
#ifdef Q_OS_WIN
    return name;
#else
    return "/dev/ttyS" + QString::number(match.captured(1).toInt() - 1);
#endif
}

Port::OpenResult SerialLink::open(const QByteArray& name, qint32 baudRate) {
    close();
    m_port = std::make_unique<QSerialPort>();
    m_port->setPortName(deviceName(name));
    if (!m_port->open(QIODevice::ReadWrite)) {
        const bool refused = m_port->error() == QSerialPort::PermissionError;
        m_port.reset();
        return refused ? OpenResult::AccessDenied : OpenResult::Unavailable;
    }
    configure(baudRate);
    return OpenResult::Opened;
}

// The port counts as open once the device is; a driver that rejects one of
// these settings (a pseudo-terminal has no RTS or DTR) leaves it usable.
void SerialLink::configure(qint32 baudRate) {
    m_port->setBaudRate(baudRate);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    m_port->setRequestToSend(true);
    m_port->setDataTerminalReady(false);
    m_port->clear(QSerialPort::AllDirections);
    m_port->clearError();
}

void SerialLink::close() { m_port.reset(); }

bool SerialLink::isOpen() const { return m_port && m_port->isOpen(); }

std::optional<char> SerialLink::readByte(int timeoutMs) {
    if (!isOpen())
        return std::nullopt;
    if (m_port->bytesAvailable() == 0 && !m_port->waitForReadyRead(timeoutMs)) {
        dropIfFailed();
        return std::nullopt;
    }
    char byte = 0;
    if (!m_port->getChar(&byte))
        return std::nullopt;
    return byte;
}

bool SerialLink::inputWaiting() {
    return isOpen() && (m_port->bytesAvailable() > 0 || m_port->waitForReadyRead(0));
}

void SerialLink::write(const QByteArray& bytes) {
    if (!isOpen() || bytes.isEmpty())
        return;
    QDeadlineTimer deadline(writeTimeoutMs(bytes.size()));
    m_port->write(bytes);
    while (m_port->bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!m_port->waitForBytesWritten(int(deadline.remainingTime())) &&
            isFailure(m_port->error()))
            break;
    }
    if (m_port->bytesToWrite() > 0)
        m_port->clear(QSerialPort::Output); // given up: nothing is sent later
    dropIfFailed();
}

// A device that is gone reports read or write errors at once and forever;
// closing it turns that into a missing port, which the cycle handles.
void SerialLink::dropIfFailed() {
    if (!m_port || !isFailure(m_port->error()))
        return;
    m_port->close();
}
