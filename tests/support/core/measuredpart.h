#pragma once

#include "core/inspection/inspection.h"
#include "core/record/pointlist.h"
#include "core/results/partrecord.h"

#include <QDateTime>

#include <cmath>
#include <numbers>

// A part measured by a plan of `circles` circles on a row, each of four
// points, and a line of two and a point of one: 4 x circles + 4 values.
// The first circle's diameter is held to 10 +0.01/-0.01 (in), the second's
// to 10.5 +0.01/-0.01 (OUT), the line's angle to 0 +0.1/-0.1 (in). The
// point's own point is never taken, so it waits: not measured. `variation`
// moves the radii a little, so that parts differ.
struct MeasuredPart {
    explicit MeasuredPart(int circles = 4, double variation = 0.0) {
        Plan plan;
        qsizetype next = 0;
        for (int i = 0; i < circles; ++i) {
            FeatureDefinition circle = feature(FeatureKind::Circle, QString("C%1").arg(i + 1));
            const double radius = 5.0 + variation * (i + 1);
            for (int k = 0; k < 4; ++k) {
                const double a = k * std::numbers::pi / 2 + 0.1;
                take(20.0 * i + radius * std::cos(a), radius * std::sin(a));
                circle.points.push_back(next++);
            }
            plan.features.push_back(circle);
        }
        FeatureDefinition line = feature(FeatureKind::Line, "L1");
        take(0.0, -10.0);
        take(50.0, -10.0 + variation);
        line.points = {next, next + 1};
        next += 2;
        FeatureDefinition point = feature(FeatureKind::Point, "P1");
        point.points = {next + 5};
        if (circles > 0)
            plan.features[0].tolerances[Quantity::Diameter] = {10.0, 0.01, -0.01};
        if (circles > 1)
            plan.features[1].tolerances[Quantity::Diameter] = {10.5, 0.01, -0.01};
        line.tolerances[Quantity::Angle] = {0.0, 0.1, -0.1};
        plan.features.push_back(line);
        plan.features.push_back(point);
        inspection.setPoints(&points);
        inspection.setPlan(plan);
    }

    PartRecord record(const QString& serial, const QString& planName = "bracket") const {
        const QDateTime finished = QDateTime::currentDateTimeUtc();
        return recordPart(inspection, points,
                          {planName, serial, "station-1", "Ada", finished.addSecs(-90), finished});
    }

    PointList points;
    Inspection inspection;

  private:
    static FeatureDefinition feature(FeatureKind kind, const QString& name) {
        FeatureDefinition definition;
        definition.kind = kind;
        definition.name = name;
        return definition;
    }
    void take(double x, double y) {
        points.append(QByteArray::number(x, 'f', 4) + ' ' + QByteArray::number(y, 'f', 4));
    }
};
