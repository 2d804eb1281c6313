#include "core/device/seriallink.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSerialPort>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace {

// Sending n bytes may take 20 ms per byte plus 100 ms before it is given up.
int writeTimeoutMs(qsizetype byteCount) {
    return int(20 * byteCount + 100);
}

bool isFailure(QSerialPort::SerialPortError error) {
    return error != QSerialPort::NoError && error != QSerialPort::TimeoutError;
}

// Has the terminal driver gather the received bytes into lines, or hand them
// on as they come. Gathered, a wait for input ends once a line feed has come,
// so a reply costs the thread one wake-up instead of one for every byte. Only
// the line feed is special then: every other control character is switched
// off, so each byte, NUL included, arrives unchanged. Where there is no such
// driver, bytes always come as they arrive.
void gatherLines([[maybe_unused]] QSerialPort& port, [[maybe_unused]] bool gather) {
#ifdef Q_OS_UNIX
    termios settings{};
    if (tcgetattr(port.handle(), &settings) != 0)
        return;
    if (gather) {
        for (cc_t& character : settings.c_cc)
            character = _POSIX_VDISABLE;
        settings.c_cc[VMIN] = 0;
        settings.c_cc[VTIME] = 0;
        settings.c_lflag |= ICANON;
    } else {
        settings.c_lflag &= ~ICANON;
    }
    tcsetattr(port.handle(), TCSANOW, &settings);
#endif
}

// Qt reports a port held by another program (its lock file, or the device
// opened exclusively) as a permission error too; a device the user may read
// and write is held, not forbidden.
Port::OpenResult openFailure(QSerialPort::SerialPortError error,
                             [[maybe_unused]] const QString& device) {
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return Port::OpenResult::NotPresent;
    case QSerialPort::PermissionError:
#ifdef Q_OS_UNIX
        // With the effective ids and capabilities, as the open itself used.
        if (faccessat(AT_FDCWD, QFile::encodeName(device).constData(), R_OK | W_OK, AT_EACCESS) ==
            0)
            return Port::OpenResult::Held;
#endif
        return Port::OpenResult::AccessDenied;
    default:
        return Port::OpenResult::Unavailable;
    }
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
        const OpenResult result = openFailure(m_port->error(), deviceName(name));
        m_port.reset();
        return result;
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
    setLinesGathered(true);
    m_port->clear(QSerialPort::AllDirections);
    m_port->clearError();
}

void SerialLink::close() {
    m_port.reset();
}

bool SerialLink::isOpen() const {
    return m_port && m_port->isOpen();
}

std::optional<char> SerialLink::readByte(int timeoutMs) {
    if (!isOpen())
        return std::nullopt;
    if (m_port->bytesAvailable() == 0 && !waitForInput(timeoutMs)) {
        dropIfFailed();
        return std::nullopt;
    }
    char byte = 0;
    if (!m_port->getChar(&byte))
        return std::nullopt;
    return byte;
}

// Waits for input in slices. While lines are gathered, a slice that ends
// without a line feed but with the beginning of a line hands that beginning
// on, and bytes then come as they arrive until the line has been quiet for a
// slice: a line that stops short thus ends a read time-out after its last
// byte, give or take a slice. Lines are gathered again only after a quiet
// slice, because bytes that arrive while the driver changes to gathering are
// handed on as a line of their own, which loses a NUL at its end.
bool SerialLink::waitForInput(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    do {
        const qint64 slice = std::min<qint64>(deadline.remainingTime(), unendedLineSliceMs);
        if (m_port->waitForReadyRead(int(slice)))
            return true;
        if (isFailure(m_port->error()))
            return false;
        if (m_linesGathered) {
            setLinesGathered(false);
            if (m_port->waitForReadyRead(0))
                return true;
        }
        setLinesGathered(true);
    } while (!deadline.hasExpired());
    return false;
}

void SerialLink::setLinesGathered(bool gathered) {
    gatherLines(*m_port, gathered);
    m_linesGathered = gathered;
}

bool SerialLink::inputWaiting() {
    return isOpen() && (m_port->bytesAvailable() > 0 || m_port->waitForReadyRead(0));
}

void SerialLink::write(const QByteArray& bytes) {
    if (!isOpen() || bytes.isEmpty())
        return;
    QDeadlineTimer deadline(writeTimeoutMs(bytes.size()));
    m_port->write(bytes);
    m_port->flush(); // hands the bytes to the driver now, without waiting first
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
