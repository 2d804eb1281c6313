#pragma once

#include "core/common/safewrite.h"
#include "core/settings/settings.h"

#include <QIODevice>
#include <QString>

#include <optional>

// The settings file "Kelvot.cfg": six lines "<key field> <value>".

// A port the file may name: any name that holds "COM", or a device path
// under /dev/ (a serial port present on the machine), opened as it stands.
bool isPortName(const QByteArray& name);

QString settingsFilePath(const QString& startDir);

// Reads a settings file. `start` holds the values in force before loading;
// the result is the settings read when they form a complete and valid
// configuration, nothing otherwise.
std::optional<SettingsValues> parseSettingsFile(QIODevice& in, const SettingsValues& start);

QByteArray formatSettingsFile(const SettingsValues& values);

// Writes the file so that a failure at any point leaves the old file as it was.
FileWrite writeSettingsFile(const QString& path, const SettingsValues& values);
