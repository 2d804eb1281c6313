#pragma once

#include "core/geometry/constructions.h"
#include "core/geometry/fit.h"
#include "core/geometry/vec2.h"

// The part's own coordinates. The datum line's direction becomes the first
// axis and the datum point the origin; the second axis is a quarter turn
// counterclockwise from the first, as on the machine. The origin need not lie
// on the line: the first axis runs through it, parallel to the line.
class Alignment {
  public:
    // The machine's own coordinates.
    Alignment() = default;
    Alignment(const LineFit& axis, Vec2 origin);
    Alignment(const LineFit& axis, const CircleFit& origin) : Alignment(axis, origin.center) {}

    Vec2 point(Vec2 machinePoint) const;
    // Turns a direction or a vector between points; a shift leaves them alone.
    Vec2 direction(Vec2 machineDirection) const;
    LineFit line(const LineFit& machineLine) const;
    CircleFit circle(const CircleFit& machineCircle) const;
    Distance distance(const Distance& machineDistance) const;
    // The angle of a line to the part's first axis, 0 up to but not including 180 degrees.
    double lineAngle(const LineFit& machineLine) const;

  private:
    Vec2 m_origin;
    Vec2 m_axis{1.0, 0.0};
};
