/*
 * Keeps the chosen points as one bit per index, with their number, the anchor and the current
 * point. m_count must follow each change of the bits, and -1 stands for no anchor or no current
 * point.
 */
#include "gui/listview/pointselection.h"

#include <algorithm>

std::vector<qsizetype> PointSelection::points() const {
    std::vector<qsizetype> chosen;
    chosen.reserve(size_t(m_count));
    for (size_t i = 0; i < m_bits.size(); ++i)
        if (m_bits[i])
            chosen.push_back(qsizetype(i));
    return chosen;
}

void PointSelection::selectOnly(qsizetype index) {
    clear();
    setAnchor(index);
    setRange(index, index);
}

void PointSelection::toggle(qsizetype index) {
    if (isSelected(index)) {
        m_bits[size_t(index)] = false;
        --m_count;
    } else {
        setRange(index, index);
    }
    m_anchor = index;
    m_current = index;
}

void PointSelection::extendTo(qsizetype index) {
    // Read before the range is replaced: with the anchor at 5, extending to 2 chooses 2 to 5, and
    // extending to 7 after that chooses 5 to 7.
    const qsizetype anchor = hasAnchor() ? m_anchor : index;
    m_bits.clear();
    m_count = 0;
    setRange(std::min(anchor, index), std::max(anchor, index));
    m_anchor = anchor;
    m_current = index;
}

void PointSelection::setAnchor(qsizetype index) {
    m_anchor = index;
    m_current = index;
}

void PointSelection::clear() {
    m_bits.clear();
    m_count = 0;
    m_anchor = -1;
    m_current = -1;
}

void PointSelection::truncate(qsizetype count) {
    if (count < qsizetype(m_bits.size())) {
        m_count -= std::count(m_bits.begin() + count, m_bits.end(), true);
        m_bits.resize(size_t(count));
    }
    // An emptied list gives -1, which means no anchor.
    if (m_anchor >= count)
        m_anchor = count - 1;
    if (m_current >= count)
        m_current = count - 1;
}

void PointSelection::setRange(qsizetype from, qsizetype to) {
    if (to >= qsizetype(m_bits.size()))
        m_bits.resize(size_t(to) + 1, false);
    // Bits already set are taken off first, so that none counts twice: the range 2 to 5 with 3
    // already chosen gives 1 - 1 + 4 = 4.
    m_count -= std::count(m_bits.begin() + from, m_bits.begin() + to + 1, true);
    std::fill(m_bits.begin() + from, m_bits.begin() + to + 1, true);
    m_count += to - from + 1;
}
