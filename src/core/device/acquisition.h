#pragma once

#include "core/device/acquisitionstate.h"
#include "core/device/connection.h"

#include <QObject>
#include <QTimer>

class VexaThread;
class Settings;

// The acquisition thread's life and the one door to the state it shares with
// the user-interface thread: the thread starts held, its hold ends when the
// start-up timer runs out, and it is stopped and waited for at the end. The
// window raises its requests here and reads the state; it never writes it.
// What the thread reports arrives here, on the user-interface thread.
class Acquisition : public QObject {
    Q_OBJECT
  public:
    explicit Acquisition(const Settings& settings, QObject* parent = nullptr);
    // Stops the thread and waits for it: it uses the state and the settings.
    ~Acquisition() override;

    const AcquisitionState& state() const { return m_state; }

    // Starts the thread held and the start-up timer that ends the hold; a
    // thread started before is stopped and waited for first. False when the
    // thread could not start.
    bool start();
    // Stops the thread, waits (bounded) for its end, which closes its port,
    // and then delivers what it reported before it ended, save-key points
    // included.
    void stop();

    // Asks the controller to zero an axis: X and Y always, Z and W only
    // while they are in use.
    void requestZero(int axis);
    void requestZeroAll();
    // Opens the line anew with the port and rate in the settings. The caller
    // stores a new port or rate first: the thread reads them once it sees
    // the request, so a value stored after the call could be missed.
    void reopen();

    // The line as the thread last reported it.
    const ConnectionInfo& connection() const { return m_connection; }
    // A point may be taken: the port was opened and the controller answers.
    // Status 0 alone also holds before the first open, when nothing has been received.
    bool readyForPoint() const;

  signals:
    // An axis' display text changed (its readout text and two blanks).
    void readoutTextChanged(int axis, const QByteArray& text);
    // The controller's save key: the value texts X, Y, Z, W of each new
    // point, oldest first, one for each report. The points that came since
    // the last turn of the event loop arrive together, so that a flood of
    // reports keeps one signal at a time on its way.
    void savePointsReported(const QList<AxisTexts>& points);
    // The line's port or state changed; connection() holds it.
    void connectionChanged(const ConnectionInfo& connection);

  private:
    friend class AcquisitionTestAccess;

    void deliverSavePoints();

    AcquisitionState m_state;
    const Settings& m_settings;
    VexaThread* m_thread = nullptr;
    QTimer m_holdTimer;
    ConnectionInfo m_connection;
};
