#pragma once

#include "core/results/partrecord.h"

#include <QString>

#include <optional>
#include <vector>

// Parts on their way into the station's store, each in a file of its own
// (<uuid>.kpart) written before its transaction and removed after it, so that
// a part whose recording was cut short (a kill, a full disk) is offered again.
class PendingParts {
  public:
    explicit PendingParts(QString dir);

    const QString& dir() const { return m_dir; }
    QString fileOf(const QUuid& uuid) const;

    // Writes the part's file, whole or not at all; the reason when it could not.
    std::optional<QString> keep(const PartRecord& part) const;
    void remove(const QUuid& uuid) const;
    // The parts kept, oldest finished first. A file that cannot be read is
    // left where it is.
    std::vector<PartRecord> all() const;

  private:
    QString m_dir;
};

// A part as a JSON object; numbers read back as the very doubles.
QByteArray partToJson(const PartRecord& part);
std::optional<PartRecord> partFromJson(const QByteArray& json);
