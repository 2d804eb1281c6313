#pragma once

#include "core/geometry/vec2.h"

#include <QString>

#include <vector>

// One data set of the reference fits written by references/make_references.py.
struct ReferenceSet {
    struct Fit {
        QString method;
        std::vector<double> values; // circle: cx cy radius form; line: px py dx dy form
        QString refusal;            // why the fit does not exist; then no values
    };
    QString feature;
    std::vector<Fit> fits;
    std::vector<Vec2> points;
};

// Reads a reference file; an empty feature when it cannot be read.
ReferenceSet readReferenceSet(const QString& path);
