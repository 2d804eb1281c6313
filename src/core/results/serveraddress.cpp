/*
 * Turns a PostgreSQL URI into the address to connect with, or into the reason it is refused. The
 * parts of the URI itself are read first; the query's parameters may then replace them or become
 * libpq options. The server in the settings passes through the same reader when it is stored and
 * again when it is loaded.
 */
#include "core/results/serveraddress.h"

#include "core/common/userstore.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

const char passwordRefused[] =
    "the server address holds a password; Kelvot stores none: put it in ~/.pgpass or let the "
    "server authenticate the user";

QString quoted(QString value) {
    // Backslashes first: the other way round, those added before the quotes would be doubled. So
    // it's becomes 'it\'s'.
    value.replace('\\', "\\\\").replace('\'', "\\'");
    return '\'' + value + '\'';
}

// The query's parameters: the connection's own ones into the address, the
// rest as libpq options.
std::optional<QString> takeParameters(const QUrl& url, ServerAddress& address) {
    bool timeoutGiven = false;
    // Parameters are taken in order and fully decoded, so the last of a repeated host wins, and a
    // semicolon written as %3B is seen by the check below.
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (key == "password")
            return QString(passwordRefused);
        // Qt takes connection options as one list parted by semicolons, so a semicolon inside a
        // value would split it.
        if (value.contains(';'))
            return QString("the parameter %1 holds a semicolon").arg(key);
        if (key == "host") {
            address.host = value;
        } else if (key == "port") {
            bool ok = false;
            address.port = value.toInt(&ok);
            if (!ok)
                return QString("the port %1 is no number").arg(value);
        } else if (key == "dbname") {
            address.database = value;
        } else if (key == "user") {
            address.user = value;
        } else {
            timeoutGiven = timeoutGiven || key == "connect_timeout";
            address.options.append(key + '=' + quoted(value));
        }
    }
    // A timeout given in the URI is kept; otherwise ?sslmode=require yields two options,
    // sslmode='require' and the default connect_timeout.
    if (!timeoutGiven)
        address.options.append(QString("connect_timeout=%1").arg(serverConnectTimeoutSeconds));
    return std::nullopt;
}

} // namespace

bool isServerUri(const QString& text) {
    return text.startsWith("postgresql://") || text.startsWith("postgres://");
}

ServerAddressReading readServerUri(const QString& uri) {
    if (!isServerUri(uri))
        return {std::nullopt, "the server address is no postgresql:// URI"};
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid())
        return {std::nullopt, "the server address is no valid URI: " + url.errorString()};
    if (!url.password().isEmpty())
        return {std::nullopt, passwordRefused};
    ServerAddress address;
    address.uri = uri;
    address.host = url.host();
    // QUrl gives -1 when the URI names no port.
    address.port = url.port();
    address.user = url.userName();
    // Drops the leading slash: /results becomes results, and an absent path leaves the name empty.
    address.database = url.path().mid(1);
    if (const std::optional<QString> error = takeParameters(url, address))
        return {std::nullopt, *error};
    return {address, QString()};
}

// With nothing configured the result has neither an address nor an error, so callers must not take
// a missing address for a failure.
ServerAddressReading configuredServer() {
    const QString uri = loadResultsServer();
    if (uri.isEmpty())
        return {};
    ServerAddressReading reading = readServerUri(uri);
    if (!reading.address)
        reading.error =
            QString("results/server in the settings is not used: %1").arg(reading.error);
    return reading;
}

// An empty text clears the setting. A refused URI returns before the store call, so the earlier
// setting stays.
std::optional<QString> setConfiguredServer(const QString& uri) {
    if (!uri.isEmpty()) {
        const ServerAddressReading reading = readServerUri(uri);
        if (!reading.address)
            return reading.error;
    }
    storeResultsServer(uri);
    return std::nullopt;
}
