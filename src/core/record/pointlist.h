#pragma once

#include "core/common/axes.h"
#include "core/record/largepageallocator.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <functional>
#include <initializer_list>
#include <vector>

class QDebug;

// The measured points, oldest first; one point line per point. The lines lie
// end to end in one byte store, with the end of each line beside it, so a
// point costs its bytes and one offset however long the list grows.
class PointList {
  public:
    class const_iterator {
      public:
        const_iterator(const PointList& list, qsizetype index) : m_list(&list), m_index(index) {}
        QByteArrayView operator*() const { return m_list->at(m_index); }
        const_iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator&) const = default;

      private:
        const PointList* m_list;
        qsizetype m_index;
    };

    // The ends of the lines in the store, in the store's allocator.
    using Ends = std::vector<qsizetype, LargePageAllocator<qsizetype>>;

    PointList() = default;
    PointList(std::initializer_list<QByteArrayView> lines);
    // Takes lines that lie end to end in `text`, the end of each in `ends`.
    PointList(QByteArray text, Ends ends);

    qsizetype size() const { return qsizetype(m_ends.size()); }
    bool isEmpty() const { return m_ends.empty(); }
    // A view into the list, valid until the list changes.
    QByteArrayView at(qsizetype index) const {
        Q_ASSERT(index >= 0 && index < size());
        const qsizetype start = index == 0 ? 0 : m_ends[index - 1];
        return QByteArrayView(m_text.constData() + start, m_ends[index] - start);
    }
    QByteArrayView last() const { return at(size() - 1); }
    const_iterator begin() const { return const_iterator(*this, 0); }
    const_iterator end() const { return const_iterator(*this, size()); }

    void append(QByteArrayView line) {
        if (m_text.size() + line.size() > m_text.capacity() || m_ends.size() == m_ends.capacity() ||
            holds(line))
            return appendSlowly(line);
        m_text.append(line);
        m_ends.push_back(m_text.size());
    }
    void removeLast();
    // Empties the list and gives its memory back.
    void clear();
    // Room for this many lines of this many bytes in all, so that a list of
    // known size is built without moving.
    void reserve(qsizetype lines, qsizetype bytes);
    // Gives back room beyond what growing would have left.
    void squeeze();

    friend bool operator==(const PointList& a, const PointList& b) {
        return a.m_ends == b.m_ends && a.m_text == b.m_text;
    }

  private:
    // Whether the bytes lie in this list's own store.
    bool holds(QByteArrayView bytes) const {
        const std::less<const char*> before;
        return !before(bytes.data(), m_text.constData()) &&
               before(bytes.data(), m_text.constData() + m_text.size());
    }
    void appendSlowly(QByteArrayView line);
    void reserveText(qsizetype bytes);

    // A QByteArray grows by moving its pages, without copying them.
    QByteArray m_text;
    Ends m_ends;
};

// The lines as a list of byte arrays, as test failures show them.
QDebug operator<<(QDebug debug, const PointList& points);

// Whether a value text is a number as a point holds it: an optional sign,
// digits with at most one decimal point or comma, blanks around them.
bool isNumberText(QByteArrayView text);

// The axes in use whose value text is neither a number nor a status text
// (empty, or holding N, W or v), in axis order.
QList<int> unreadableAxes(const AxisTexts& valueTexts, int axisCount);

// The point line for the given value texts: `axisCount` fields joined by
// single blanks; a field is "0" for an empty text, one containing N, W or v,
// and one that is no number.
QByteArray makePointLine(const AxisTexts& valueTexts, int axisCount);
