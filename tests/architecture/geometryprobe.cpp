// Compiled with the geometry library's settings, this must fail: the
// geometry knows no Qt.
#include <QString>

QString probe() {
    return {};
}
