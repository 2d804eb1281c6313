#include "device/vexathread.h"

// Placeholder until the acquisition cycle lands: holds until stopped.
CVexaThread::CVexaThread(AcquisitionState& state, const Settings& settings, QObject* parent)
    : QThread(parent), m_state(state), m_settings(settings) {
    qRegisterMetaType<AxisTexts>("AxisTexts");
}

void CVexaThread::run() {
    while (!m_state.stopRequested)
        msleep(10);
}
