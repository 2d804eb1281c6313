#pragma once

#include "core/geometry/tolerance.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

class Inspection;
class PointList;

// What is kept of one finished part: the plan it was measured by, who and
// what measured it and when, every value of every feature with its verdict,
// and its points, so that it can be evaluated again.

// A characteristic's verdict. A value measured without a tolerance has none.
enum class Verdict { None, In, Out, NotMeasured };
// A part's verdict: OUT when any characteristic is OUT, incomplete when none
// is but a toleranced one was not measured, in otherwise.
enum class PartVerdict { In, Out, Incomplete };

// The words the store and the export use: "in", "OUT", "not measured", "";
// "in", "OUT", "incomplete".
QString verdictName(Verdict verdict);
QString partVerdictName(PartVerdict verdict);
std::optional<Verdict> verdictNamed(const QString& name);
std::optional<PartVerdict> partVerdictNamed(const QString& name);

// A plan as it was in force: its name (the plan file's base name), its text
// as plan files hold it and the SHA-256 of that text in lower-case hex, so
// that limits of different edits of a plan never mix.
struct PlanVersion {
    QString name;
    QByteArray text;
    QByteArray sha256;

    friend bool operator==(const PlanVersion&, const PlanVersion&) = default;
};
PlanVersion planVersion(const QString& name, const QByteArray& planText);

// One value of a feature as the plan defines it, with what this part gave.
struct Characteristic {
    QString feature;  // "C1"
    QString quantity; // as plan files name it: "diameter"
    QString unit;     // "mm" or "deg"
    std::optional<Tolerance> tolerance;

    std::optional<double> measured;
    std::optional<double> deviation; // with a tolerance that could be checked
    Verdict verdict = Verdict::None;
    QString reason; // why it was not measured or not judged, in English

    friend bool operator==(const Characteristic&, const Characteristic&) = default;
};

// Who measured the part, where and when.
struct PartIdentity {
    QString planName;
    QString serial;
    QString station;
    QString operatorName;
    QDateTime started; // UTC
    QDateTime finished;
};

struct PartRecord {
    QUuid uuid;
    PlanVersion plan;
    QString serial;
    QString station;
    QString operatorName;
    QDateTime started; // UTC, to the millisecond
    QDateTime finished;
    std::vector<Characteristic> characteristics;
    QByteArray points; // the point lines, each ended by a line feed

    PartVerdict verdict() const;
    int outCount() const;

    friend bool operator==(const PartRecord&, const PartRecord&) = default;
};

// The record of the inspection's part as it stands, under a new UUID: a
// characteristic for every value each feature gives, in the order the
// features table shows them.
PartRecord recordPart(const Inspection& inspection, const PointList& points,
                      const PartIdentity& identity);

// The part's points as a list, one point a line, as they were taken.
PointList recordedPoints(const PartRecord& part);

// The name the station goes by: the machine's host name.
QString stationName();
