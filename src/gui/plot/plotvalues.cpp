#include "gui/plot/plotvalues.h"

#include "core/common/words.h"
#include "core/record/pointvalue.h"

#include <limits>

void PlotValues::append(QByteArrayView pointLine) {
    if ((m_size >> blockBits) == qsizetype(m_blocks.size()))
        m_blocks.push_back(std::make_unique_for_overwrite<Block>());
    // The same words as the list shows, so that the plot and the list agree.
    const Words words = splitWords(pointLine, AxisCount, shownWordMax);
    Block& block = *m_blocks.back();
    const qsizetype slot = m_size & blockMask;
    for (int axis = 0; axis < AxisCount; ++axis) {
        const std::optional<double> value =
            axis < words.count ? pointFieldValue(words.words[axis]) : 0.0;
        block.values[axis][slot] = value.value_or(std::numeric_limits<double>::quiet_NaN());
    }
    ++m_size;
}

void PlotValues::removeLast() {
    if (m_size == 0)
        return;
    --m_size;
    if ((m_size & blockMask) == 0)
        m_blocks.pop_back();
}

void PlotValues::clear() {
    m_blocks.clear();
    m_size = 0;
}
