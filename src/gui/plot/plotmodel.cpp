/*
 * Keeps the parsed values in step with a point list it does not own, and counts the points that
 * have no number on an axis of the chosen pair. Reading fills m_values and m_leftOut together; a
 * change of pair leaves the values alone and only recounts, since being left out depends on the
 * pair.
 */
#include "gui/plot/plotmodel.h"

#include <algorithm>
#include <cmath>

void ValueBounds::include(double x, double y) {
    if (empty) {
        left = right = x;
        bottom = top = y;
        empty = false;
        return;
    }
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
}

void PlotModel::setPoints(const PointList* points) {
    m_points = points;
    reread();
}

void PlotModel::reread() {
    m_values.clear();
    m_leftOut = 0;
    appendFrom(0);
}

void PlotModel::readAdded() {
    // A list shorter than what was read cannot just have been appended to, so it is read from the
    // start.
    if (!m_points || m_points->size() < m_values.size()) {
        reread();
        return;
    }
    appendFrom(m_values.size());
}

void PlotModel::dropRemoved() {
    const qsizetype count = m_points ? m_points->size() : 0;
    while (m_values.size() > count) {
        // Checked before the value goes, since shown() reads it. Without this the count would keep
        // points that no longer exist.
        if (!shown(m_values.size() - 1))
            --m_leftOut;
        m_values.removeLast();
    }
}

void PlotModel::setAxisCount(int axisCount) {
    m_axisCount = std::clamp(axisCount, 1, AxisCount);
    const AxisPair valid = validPair(m_pair, m_axisCount);
    if (valid != m_pair) {
        m_pair = valid;
        countLeftOut();
    }
}

// A refused pair leaves the chosen pair and the count unchanged.
bool PlotModel::setPair(AxisPair pair) {
    if (!pairs().contains(pair))
        return false;
    m_pair = pair;
    countLeftOut();
    return true;
}

std::optional<QPointF> PlotModel::position(qsizetype index) const {
    if (index < 0 || index >= m_values.size() || !shown(index))
        return std::nullopt;
    return QPointF(m_values.value(index, m_pair.horizontal),
                   m_values.value(index, m_pair.vertical));
}

ValueBounds PlotModel::bounds() const {
    ValueBounds bounds;
    m_values.forEachShown(m_pair, [&](qsizetype, double x, double y) { bounds.include(x, y); });
    return bounds;
}

void PlotModel::appendFrom(qsizetype first) {
    if (!m_points)
        return;
    for (qsizetype i = first; i < m_points->size(); ++i) {
        m_values.append(QByteArrayView(m_points->at(i)));
        if (!shown(i))
            ++m_leftOut;
    }
}

void PlotModel::countLeftOut() {
    qsizetype shownCount = 0;
    m_values.forEachShown(m_pair, [&](qsizetype, double, double) { ++shownCount; });
    m_leftOut = m_values.size() - shownCount;
}

bool PlotModel::shown(qsizetype index) const {
    return !std::isnan(m_values.value(index, m_pair.horizontal)) &&
           !std::isnan(m_values.value(index, m_pair.vertical));
}
