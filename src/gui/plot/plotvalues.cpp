/*
 * Stores the axis values of the points in blocks, adding one when the last is full and dropping it
 * when empty.
 */
#include "gui/plot/plotvalues.h"

#include "core/record/pointvalue.h"

#include <limits>

void PlotValues::append(QByteArrayView pointLine) {
    // With 16384 points the first block is full: 16384 >> 14 is 1, the number of blocks, so a
    // second is added.
    if ((m_size >> blockBits) == qsizetype(m_blocks.size()))
        m_blocks.push_back(std::make_unique_for_overwrite<Block>());
    // The same values as the list and the measurements read.
    const PointLineValues values = pointLineValues(pointLine);
    Block& block = *m_blocks.back();
    const qsizetype slot = m_size & blockMask;
    for (int axis = 0; axis < AxisCount; ++axis)
        block.values[axis][slot] = values[axis].value_or(std::numeric_limits<double>::quiet_NaN());
    ++m_size;
}

void PlotValues::removeLast() {
    if (m_size == 0)
        return;
    --m_size;
    // The value removed was in slot 0, so its block is now empty.
    if ((m_size & blockMask) == 0)
        m_blocks.pop_back();
}

void PlotValues::clear() {
    m_blocks.clear();
    m_size = 0;
}
