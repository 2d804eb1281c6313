#include "core/record/pointlist.h"

#include <QByteArrayList>
#include <QDebug>

#include <algorithm>

namespace {

// The room a store of `needed` gets when it must grow: an eighth more, so
// that the unused room stays small in a long list and appending stays cheap.
size_t grown(size_t needed) {
    return needed + needed / 8 + 64;
}

// A value text that is empty or holds one of these letters is no position to
// record: the point gets 0 for that axis. Case matters.
QByteArrayView pointField(const QByteArray& valueText) {
    const bool unusable = valueText.isEmpty() || valueText.contains('N') ||
                          valueText.contains('W') || valueText.contains('v');
    return unusable ? QByteArrayView("0") : QByteArrayView(valueText);
}

} // namespace

PointList::PointList(std::initializer_list<QByteArrayView> lines) {
    for (QByteArrayView line : lines)
        append(line);
}

void PointList::appendSlowly(QByteArrayView line) {
    // A line from this list itself is copied first: the store may move as it grows.
    if (holds(line))
        return append(line.toByteArray());
    const qsizetype end = m_text.size() + line.size();
    if (end > m_text.capacity())
        reserveText(qsizetype(grown(size_t(end))));
    if (m_ends.size() == m_ends.capacity())
        m_ends.reserve(grown(m_ends.size() + 1));
    m_text.append(line);
    m_ends.push_back(end);
}

void PointList::reserveText(qsizetype bytes) {
    m_text.reserve(bytes);
    adviseLargePages(m_text.data(), size_t(m_text.capacity()));
}

void PointList::removeLast() {
    Q_ASSERT(!isEmpty());
    m_ends.pop_back();
    m_text.truncate(isEmpty() ? 0 : m_ends.back());
}

void PointList::clear() {
    *this = PointList();
}

void PointList::reserve(qsizetype lines, qsizetype bytes) {
    if (bytes > m_text.capacity())
        reserveText(bytes);
    m_ends.reserve(size_t(lines));
}

void PointList::squeeze() {
    if (size_t(m_text.capacity()) > grown(size_t(m_text.size())))
        m_text.squeeze();
    if (m_ends.capacity() > grown(m_ends.size()))
        m_ends.shrink_to_fit();
}

QDebug operator<<(QDebug debug, const PointList& points) {
    QByteArrayList lines;
    for (QByteArrayView line : points)
        lines.append(line.toByteArray());
    return debug << lines;
}

QByteArray makePointLine(const AxisTexts& valueTexts, int axisCount) {
    QByteArray line;
    const int fields = std::min(axisCount, AxisCount);
    for (int axis = 0; axis < fields; ++axis) {
        if (axis > 0)
            line += ' ';
        line += pointField(valueTexts[axis]);
    }
    return line;
}
