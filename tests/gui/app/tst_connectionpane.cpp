#include "gui/app/connectionpane.h"
#include "gui/readout/readoutbar.h"
#include "heldframe.h"
#include "vexasimulator.h"

#include <QFile>
#include <QSerialPort>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The connection indicator in the real main window's status bar, with COM1
// behind a symbolic link as a USB adapter's stable name would be: the link
// points at the controller simulator's pseudo-terminal, or at nothing.
class TestConnectionPane : public QObject {
    Q_OBJECT

    QTemporaryDir m_linkDir;
    QString link() const { return m_linkDir.filePath("ttyUSB0"); }
    void pointLinkAt(const QByteArray& device) {
        QFile::remove(link());
        QVERIFY(QFile::link(QString::fromLatin1(device), link()));
    }
    static QString paneText(MainFrame& frame) {
        auto* pane = frame.statusBar()->findChild<ConnectionPane*>("connectionPane");
        return pane ? pane->text() : QString();
    }
    // The fixture names no device for COM1; the link is named after it.
    void useLink() { qputenv("KELVOT_COM1", QFile::encodeName(link())); }
    QString expected(const char* rate, const char* state) const {
        return QString("COM1 (%1), %2: %3").arg(link(), rate, state);
    }

  private slots:
    void cleanup() { QFile::remove(link()); }

    void states_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<char>("language");
        QTest::addColumn<QString>("state");

        QTest::newRow("answering") << QByteArray("answering") << 'E' << "connected";
        QTest::newRow("answering, German") << QByteArray("answering") << 'D' << "verbunden";
        QTest::newRow("silent") << QByteArray("silent") << 'E' << "no answer";
        QTest::newRow("missing") << QByteArray("missing") << 'E' << "not present";
        QTest::newRow("missing, German") << QByteArray("missing") << 'D' << "nicht vorhanden";
        QTest::newRow("held") << QByteArray("held") << 'E' << "held by another program";
    }

    // Each state stays shown beside "Ready" while it lasts. Enter takes a
    // point only from a controller that answers; otherwise the status bar
    // says that no point was taken, and why.
    void states() {
        QFETCH(QByteArray, line);
        QFETCH(char, language);
        QFETCH(QString, state);
        VexaSimulator sim;
        QVERIFY2(sim.start(), qPrintable(sim.errorString()));
        pointLinkAt(line == "missing" ? m_linkDir.filePath("gone").toLatin1() : sim.devicePath());
        if (line == "silent")
            sim.setFault(VexaSimulator::Fault::Silence);
        QSerialPort holder(link());
        if (line == "held")
            QVERIFY(holder.open(QIODevice::ReadWrite));

        FrameFixture fixture;
        useLink();
        QVERIFY(fixture.start(settingsFileBytes(2, "COM1", 9600, 0, language)));
        const char* rate = language == 'D' ? "9600 Baud" : "9600 baud";
        MainFrame& frame = *fixture.frame;
        QTRY_COMPARE_WITH_TIMEOUT(paneText(frame), expected(rate, qPrintable(state)), 10000);

        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        pressKey(&frame, Qt::Key_Return);
        const bool answering = line == "answering";
        QCOMPARE(frame.document().points().size(), answering ? 1 : 0);
        const QString refused =
            language == 'D' ? "Kein Punkt übernommen, COM1: " : "No point taken, COM1: ";
        QCOMPARE(frame.statusBar()->currentMessage(), answering ? QString() : refused + state);
        fixture.prompts.answers = {UserPrompts::Answer::No};
        fixture.close();
    }

    // An adapter pulled out shows as missing; plugged back in at the same
    // path, it is opened again without a word from the user.
    void adapterRemovedAndBroughtBack() {
        auto sim = std::make_unique<VexaSimulator>();
        QVERIFY2(sim->start(), qPrintable(sim->errorString()));
        sim->setPosition(AxisX, 1000);
        pointLinkAt(sim->devicePath());
        FrameFixture fixture;
        useLink();
        QVERIFY(fixture.start(settingsFileBytes(2, "COM1", 9600)));
        MainFrame& frame = *fixture.frame;
        QTRY_COMPARE_WITH_TIMEOUT(paneText(frame), expected("9600 baud", "connected"), 10000);

        sim->hangUp();
        sim.reset();
        // Its device goes with it; the freed pseudo-terminal's name may be
        // taken by another test's meanwhile.
        QFile::remove(link());
        QTRY_VERIFY_WITH_TIMEOUT(paneText(frame) == expected("9600 baud", "not present") ||
                                     paneText(frame) == expected("9600 baud", "connection lost"),
                                 10000);
        QTRY_COMPARE_WITH_TIMEOUT(paneText(frame), expected("9600 baud", "not present"), 10000);

        auto back = std::make_unique<VexaSimulator>();
        QVERIFY2(back->start(), qPrintable(back->errorString()));
        back->setPosition(AxisX, 2000);
        pointLinkAt(back->devicePath());
        QTRY_COMPARE_WITH_TIMEOUT(paneText(frame), expected("9600 baud", "connected again"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(frame.readoutBar()->axisText(AxisX),
                                  QByteArray("        2.000  "), 10000);
        fixture.close();
    }
};

QTEST_MAIN(TestConnectionPane)
#include "tst_connectionpane.moc"
