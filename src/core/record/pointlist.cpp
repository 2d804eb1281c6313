#include "core/record/pointlist.h"

#include <algorithm>

namespace {

// A value text that is empty or holds one of these letters is no position to
// record: the point gets 0 for that axis. Case matters.
QByteArrayView pointField(const QByteArray& valueText) {
    const bool unusable = valueText.isEmpty() || valueText.contains('N') ||
                          valueText.contains('W') || valueText.contains('v');
    return unusable ? QByteArrayView("0") : QByteArrayView(valueText);
}

} // namespace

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
