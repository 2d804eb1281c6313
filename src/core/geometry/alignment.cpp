/*
 * Changes fitted results from machine to part coordinates. Positions are shifted to the origin and
 * then turned, vectors are only turned, and radii and lengths pass through as they are.
 */
#include "core/geometry/alignment.h"

Alignment::Alignment(const LineFit& axis, Vec2 origin) : m_origin(origin), m_axis(axis.direction) {}

Vec2 Alignment::point(Vec2 machinePoint) const {
    // Shifted first, so that a part far from the machine's origin keeps its digits.
    return direction(machinePoint - m_origin);
}

Vec2 Alignment::direction(Vec2 machineDirection) const {
    // m_axis must have unit length, or lengths would change. With the axis (0, 1), the machine
    // vector (-1, 0) gives dot 0 and cross 1, so it becomes (0, 1).
    return {dot(machineDirection, m_axis), cross(m_axis, machineDirection)};
}

LineFit Alignment::line(const LineFit& machineLine) const {
    LineFit line = machineLine;
    line.point = point(machineLine.point);
    line.direction = direction(machineLine.direction);
    return line;
}

CircleFit Alignment::circle(const CircleFit& machineCircle) const {
    CircleFit circle = machineCircle;
    circle.center = point(machineCircle.center);
    return circle;
}

Distance Alignment::distance(const Distance& machineDistance) const {
    return {machineDistance.distance, direction(machineDistance.components)};
}

double Alignment::lineAngle(const LineFit& machineLine) const {
    return lineAngleDegrees(direction(machineLine.direction));
}
