#pragma once

#include "core/device/acquisitionstate.h"
#include "gui/plot/axispair.h"

#include <QByteArrayView>

#include <cmath>
#include <memory>
#include <vector>

// The numbers of the points, read once from their point lines: four axis
// values per point, NaN where a field is no number. The values live in blocks
// of a fixed size, so that adding a point never copies the ones before it.
class PlotValues {
public:
    qsizetype size() const { return m_size; }

    // Reads the fields as the list shows them: a field the line lacks is 0.
    void append(QByteArrayView pointLine);
    void removeLast();
    void clear();

    // The value of an axis, or the point's number for PointNumberAxis.
    double value(qsizetype index, int axis) const {
        if (axis == PointNumberAxis)
            return double(index + 1);
        return m_blocks[index >> blockBits]->values[axis][index & blockMask];
    }

    // Calls `visit(index, x, y)` for every point that has a number on both axes of `pair`.
    template <typename Visit> void forEachShown(AxisPair pair, Visit visit) const;

private:
    static constexpr int blockBits = 14;
    static constexpr qsizetype blockSize = qsizetype(1) << blockBits;
    static constexpr qsizetype blockMask = blockSize - 1;
    struct Block {
        double values[AxisCount][blockSize];
    };

    std::vector<std::unique_ptr<Block>> m_blocks;
    qsizetype m_size = 0;
};

template <typename Visit> void PlotValues::forEachShown(AxisPair pair, Visit visit) const {
    for (qsizetype start = 0; start < m_size; start += blockSize) {
        const qsizetype end = std::min(m_size, start + blockSize);
        for (qsizetype i = start; i < end; ++i) {
            const double x = value(i, pair.horizontal);
            const double y = value(i, pair.vertical);
            if (!std::isnan(x) && !std::isnan(y))
                visit(i, x, y);
        }
    }
}
