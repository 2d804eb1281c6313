#include "framefixture.h"

#include "testfiles.h"
#include "userstorereset.h"

#include <QFile>
#include <QTest>

QByteArray settingsFileBytes(int axisCount, const QByteArray& port, int baud, int format,
                             char language, const QByteArray& lastFile) {
    return "Axis:        " + QByteArray::number(axisCount) +
           "\nBaud:        " + QByteArray::number(baud) + "\nPort:        " + port +
           "\nFormat:      " + QByteArray::number(format) +
           "\nLanguage:    " + QByteArray(1, language) + "\nLastFile:    " + lastFile + "\n";
}

// Each fixture begins with an empty per-user store, as on a fresh account,
// and with COM1 to COM8 naming no device, so that no test opens a serial
// port of the machine it runs on. A test that wants a port sets its
// KELVOT_COMn after constructing the fixture. The results go into the
// fixture's folder as well.
FrameFixture::FrameFixture() {
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("share")));
    for (int n = 1; n <= 8; ++n)
        qputenv(QByteArray("KELVOT_COM") + QByteArray::number(n),
                QFile::encodeName(dir.filePath(QString("no-port-COM%1").arg(n))));
    clearUserStore();
}

bool FrameFixture::create(const QByteArray& settings) {
    if (!settings.isEmpty()) {
        QFile file(path("Kelvot.cfg"));
        if (!file.open(QIODevice::WriteOnly) || file.write(settings) != settings.size())
            return false;
    }
    QDir::setCurrent(dir.path());
    frame = createMainFrame(&dialogs, ports());
    return frame != nullptr;
}

bool FrameFixture::start(const QByteArray& settings) {
    if (!create(settings))
        return false;
    frame->show();
    return QTest::qWaitForWindowExposed(frame.get());
}

void FrameFixture::close() {
    if (frame)
        frame->close();
    frame.reset();
}

QByteArray FrameFixture::readFile(const QString& name) const {
    return ::readFile(path(name));
}

FrameFixture::~FrameFixture() {
    close();
    QDir::setCurrent(m_oldCurrent);
}
