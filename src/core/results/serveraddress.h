#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The shop's results server: a PostgreSQL database named by a libpq
// connection URI, postgresql://[user@][host][:port][/database][?key=value&...]
// (or postgres://). A password is never taken: libpq's ~/.pgpass or the
// server's own authentication supplies one.
struct ServerAddress {
    QString uri;  // as given
    QString host; // empty: the server's local socket
    int port = -1;
    QString database;
    QString user;
    // Further libpq parameters as key='value', with a connect time-out when
    // the URI gives none.
    QStringList options;
};

// Seconds to wait for the server to answer a connection.
constexpr int serverConnectTimeoutSeconds = 5;

bool isServerUri(const QString& text);

// The address, or in `error` what is wrong with the URI (in English).
struct ServerAddressReading {
    std::optional<ServerAddress> address;
    QString error;
};
ServerAddressReading readServerUri(const QString& uri);

// The server in the user's settings ("results/server"): no address and no
// error when none is set; an error when the stored URI is refused.
ServerAddressReading configuredServer();
// Stores the URI, or an empty one to forget the server; the reason when the
// URI is refused and nothing was stored.
std::optional<QString> setConfiguredServer(const QString& uri);
