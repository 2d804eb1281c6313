#pragma once

#include <QByteArray>
#include <QMetaType>

// How the line to the controller stands, as the acquisition thread last saw it.
enum class Connection {
    Closed,       // no open tried yet
    Answering,    // open, and the controller answers
    Silent,       // open, but no answer
    NotPresent,   // no such device
    Held,         // another program holds the port
    NoPermission, // the user may not open the device
    Failed,       // the open failed for another reason
    Lost,         // the device failed while open (an adapter pulled out)
};

// The port the thread opened or tried last, by its configured name, and how it stands.
struct ConnectionInfo {
    QByteArray portName;
    qint32 baudRate = 0;
    Connection state = Connection::Closed;

    friend bool operator==(const ConnectionInfo&, const ConnectionInfo&) = default;
};

Q_DECLARE_METATYPE(ConnectionInfo)
