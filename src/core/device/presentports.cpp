/*
 * Reports which serial ports exist, from Qt's list and, for a configured name, from the file
 * system.
 */
#include "core/device/presentports.h"

#include "core/device/seriallink.h"

#include <QFile>
#include <QSerialPortInfo>

QList<PresentPort> listPresentPorts() {
    QList<PresentPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append({info.systemLocation(), info.description()});
    return ports;
}

bool portAbsent(const QByteArray& portName, const QList<PresentPort>& present) {
    for (const PresentPort& port : present)
        if (QFile::encodeName(port.device) == portName)
            return false;
    // An empty name is not absent; COM3, unless mapped otherwise, is looked up as /dev/ttyS2
    // outside Windows.
    return !portName.isEmpty() && !QFile::exists(SerialLink::deviceName(portName));
}
