#pragma once

#include "core/common/safewrite.h"
#include "core/inspection/feature.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Plan files ("*.kplan"): a plan as a versioned JSON object, described in
// docs/plan-format.md. Point numbers in the file count from 1, as the list
// shows them.

constexpr int planFormatVersion = 1;

QByteArray planToJson(const Plan& plan);

// The plan, or in `error` what is wrong with the text (in English).
struct PlanReading {
    std::optional<Plan> plan;
    QString error;
};
PlanReading planFromJson(const QByteArray& json);

// Writes the plan the way point files are written: whole or not at all.
FileWrite savePlanFile(const QString& path, const Plan& plan);
PlanReading readPlanFile(const QString& path);
