#include "core/device/presentports.h"

#include <QSerialPortInfo>

QList<PresentPort> listPresentPorts() {
    QList<PresentPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append({info.systemLocation(), info.description()});
    return ports;
}
