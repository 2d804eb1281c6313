#pragma once

#include "core/record/pointlist.h"
#include "gui/plot/axispair.h"
#include "gui/plot/plotvalues.h"

#include <QPointF>

#include <optional>

// The smallest rectangle in values around a set of points; empty before the first.
struct ValueBounds {
    double left = 0;
    double right = 0;
    double bottom = 0;
    double top = 0;
    bool empty = true;

    void include(double x, double y);
    bool contains(double x, double y) const {
        return !empty && x >= left && x <= right && y >= bottom && y <= top;
    }
};

// What the plot shows of a point list: the values read from it, the chosen
// pair of axes and how many points have no number on one of them. It only
// reads the list, which its owner keeps alive while it is set.
class PlotModel {
  public:
    // Reads the whole list; nullptr shows none.
    void setPoints(const PointList* points);
    void reread();
    // Reads the points appended since the last read.
    void readAdded();
    // Forgets the points that were removed from the end.
    void dropRemoved();
    const PointList* points() const { return m_points; }
    qsizetype size() const { return m_values.size(); }

    // The pairs offered follow the number of axes; a pair that is no longer
    // offered gives way to the default.
    void setAxisCount(int axisCount);
    int axisCount() const { return m_axisCount; }
    QList<AxisPair> pairs() const { return offeredPairs(m_axisCount); }
    AxisPair pair() const { return m_pair; }
    // False when `pair` is not offered.
    bool setPair(AxisPair pair);

    qsizetype leftOut() const { return m_leftOut; }
    // The point in the values of the pair; nothing when it is left out.
    std::optional<QPointF> position(qsizetype index) const;
    ValueBounds bounds() const;
    const PlotValues& values() const { return m_values; }

  private:
    void appendFrom(qsizetype first);
    void countLeftOut();
    bool shown(qsizetype index) const;

    const PointList* m_points = nullptr;
    PlotValues m_values;
    int m_axisCount = 2;
    AxisPair m_pair;
    qsizetype m_leftOut = 0;
};
