#pragma once

#include "core/device/acquisitionstate.h"

#include <QObject>
#include <QTimer>

class VexaThread;
class Settings;

// The acquisition thread's life: started held, released on the second tick
// of a 200 ms timer (timer 2), stopped and waited for at the end. What the
// thread reports arrives here, on the user-interface thread.
class Acquisition : public QObject {
    Q_OBJECT
public:
    explicit Acquisition(const Settings& settings, QObject* parent = nullptr);
    // Stops the thread and waits for it: it uses the state and the settings.
    ~Acquisition() override;

    AcquisitionState& state() { return m_state; }

    // Starts the thread held and the hold timer; false when the thread could not start.
    bool start();
    // Timer 2: counts the hold down, and releases it on the second tick.
    void holdTick();
    // Stops the thread, waits (bounded) for its end, which closes its port,
    // and then delivers what it reported before it ended.
    void stop();

    int holdCountdown() const { return m_holdCountdown; }
    bool holdTimerActive() const { return m_holdTimer.isActive(); }
    bool running() const;
    // A point may be taken: the port was opened and the controller answers.
    // Status 0 alone also holds before the first open, when nothing has been received.
    bool readyForPoint() const;

signals:
    // An axis' display text changed (its readout text and two blanks).
    void readoutTextChanged(int axis, const QByteArray& text);
    // The controller's save key: the value texts X, Y, Z, W of a new point.
    void savePointReported(const AxisTexts& valueTexts);

private:
    AcquisitionState m_state;
    const Settings& m_settings;
    VexaThread* m_thread = nullptr;
    QTimer m_holdTimer;
    int m_holdCountdown = -1;
};
