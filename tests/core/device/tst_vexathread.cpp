#include "core/device/vexathread.h"

#include <QTest>

// The thread on its real port and clock, with a port name that names no
// device: it starts held, opens nothing until released, shows blank fields
// and the status of a missing port, and ends soon after a stop.
class TestVexaThread : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void missingPortShowsBlankFields();
    void stopWhileHeldOpensNothing();

  private:
    // The display texts the thread posted, delivered queued to this thread.
    QList<std::pair<int, QByteArray>> m_shown;
    AcquisitionState m_state;
    Settings m_settings;
    std::unique_ptr<VexaThread> m_thread;
};

void TestVexaThread::init() {
    m_settings.axisCount = 4;
    m_settings.baudRate = 9600;
    m_settings.setPortName("/nonexistent/kelvot-test-port");
    m_state.reopenRequested = true;
    m_state.holdRequested = true;
    m_state.stopRequested = false;
    m_state.portStatus = PortStatus();
    m_state.portHandle = PortHandleState::None;
    m_thread = std::make_unique<VexaThread>(m_state, m_settings);
    m_shown.clear();
    connect(m_thread.get(), &VexaThread::readoutTextChanged, this,
            [this](int axis, const QByteArray& text) {
                m_shown.append({axis, text});
            });
}

void TestVexaThread::cleanup() {
    m_state.stopRequested = true;
    m_thread->wait();
    m_thread.reset();
}

void TestVexaThread::missingPortShowsBlankFields() {
    m_thread->start();
    m_state.holdRequested = false;

    QTRY_COMPARE_WITH_TIMEOUT(m_state.portStatus.load(),
                              PortProblem::Unavailable | PortProblem::Silent, 10000);
    const QList<std::pair<int, QByteArray>> blanks{{0, "  "}, {1, "  "}, {2, "  "}, {3, "  "}};
    QTRY_COMPARE_WITH_TIMEOUT(m_shown, blanks, 10000);
    QCOMPARE(m_state.portHandle.load(), PortHandleState::Invalid);
    QCOMPARE(m_state.reopenRequested.load(), false);

    m_state.stopRequested = true;
    QTRY_VERIFY_WITH_TIMEOUT(m_thread->isFinished(), 10000);
}

void TestVexaThread::stopWhileHeldOpensNothing() {
    m_thread->start();
    QTRY_VERIFY_WITH_TIMEOUT(m_thread->isRunning(), 10000);
    m_state.stopRequested = true;

    QTRY_VERIFY_WITH_TIMEOUT(m_thread->isFinished(), 10000);
    QCOMPARE(m_state.portHandle.load(), PortHandleState::None);
    QCOMPARE(m_state.reopenRequested.load(), true);
    QCoreApplication::processEvents();
    QCOMPARE(m_shown, (QList<std::pair<int, QByteArray>>{}));
}

QTEST_GUILESS_MAIN(TestVexaThread)
#include "tst_vexathread.moc"
