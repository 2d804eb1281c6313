#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// A serial port present on the machine: its device path and what it says it is.
struct PresentPort {
    QString device;      // e.g. /dev/ttyUSB0
    QString description; // e.g. FT232R USB UART; may be empty
};

// Lists the serial ports present now; tests give a list of their own.
using PortLister = std::function<QList<PresentPort>()>;

// The ports Qt Serial Port finds on the machine, in its order.
QList<PresentPort> listPresentPorts();

// Whether the device of the configured port `portName` is missing: it is
// none of the `present` ports and nothing is at its path.
bool portAbsent(const QByteArray& portName, const QList<PresentPort>& present);
