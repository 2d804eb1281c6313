#pragma once

#include <QtGlobal>

#include <vector>

// The points chosen in the list, by 0-based index, with the anchor that
// Shift extends from and the point the keys move. One bit per point up to
// the highest chosen, so that a range over a million points is cheap and a
// row is looked up in constant time while drawing.
class PointSelection {
  public:
    bool isSelected(qsizetype index) const {
        return index >= 0 && index < qsizetype(m_bits.size()) && m_bits[size_t(index)];
    }
    bool isEmpty() const { return m_count == 0; }
    qsizetype count() const { return m_count; }
    // Sorted, ascending.
    std::vector<qsizetype> points() const;

    // A plain click: only this point, which becomes the anchor.
    void selectOnly(qsizetype index);
    // Ctrl+click: adds or removes the point; it becomes the anchor.
    void toggle(qsizetype index);
    // Shift+click or Shift with a key: the points from the anchor to `index`,
    // both included, and nothing else.
    void extendTo(qsizetype index);
    // The point a Shift key moves from: the last one extended to, clicked or toggled.
    qsizetype current() const { return m_current; }
    bool hasAnchor() const { return m_anchor >= 0; }
    // The anchor and the current point at `index`, nothing chosen yet.
    void setAnchor(qsizetype index);

    void clear();
    // The list lost its points from `count` on.
    void truncate(qsizetype count);

  private:
    void setRange(qsizetype from, qsizetype to);

    std::vector<bool> m_bits;
    qsizetype m_count = 0; // bits set
    qsizetype m_anchor = -1;
    qsizetype m_current = -1;
};
