/*
 * Answers the Port interface without a device: open() gives Unavailable and readByte() gives
 * nothing.
 */
#include "device/seriallink.h"

#include <QSerialPort>

// Placeholder until the serial channel lands.
SerialLink::SerialLink() = default;
// Must stand where QSerialPort is a complete type, since the unique_ptr deletes one.
SerialLink::~SerialLink() = default;
Port::OpenResult SerialLink::open(const QByteArray&, qint32) { return OpenResult::Unavailable; }
void SerialLink::close() {}
bool SerialLink::isOpen() const { return false; }
std::optional<char> SerialLink::readByte(int) { return std::nullopt; }
void SerialLink::write(const QByteArray&) {}
QString SerialLink::deviceName(const QByteArray& portName) { return QString::fromLatin1(portName); }
