#pragma once

#include "core/common/axes.h"
#include "gui/plot/axispair.h"

#include <QByteArrayView>

#include <algorithm>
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
    // Block by block, so that the inner loop runs over plain arrays.
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        const qsizetype start = qsizetype(b) << blockBits;
        const qsizetype count = std::min(blockSize, m_size - start);
        const bool numbered = pair.horizontal == PointNumberAxis;
        const double* xs = numbered ? nullptr : m_blocks[b]->values[pair.horizontal];
        const double* ys = m_blocks[b]->values[pair.vertical];
        for (qsizetype k = 0; k < count; ++k) {
            const double x = numbered ? double(start + k + 1) : xs[k];
            const double y = ys[k];
            if (!std::isnan(x) && !std::isnan(y))
                visit(start + k, x, y);
        }
    }
}
