#pragma once

#include "core/device/acquisitionstate.h"
#include "core/device/connection.h"
#include "core/settings/settings.h"

#include <QList>
#include <QMutex>
#include <QThread>

// The acquisition thread: polls the controller and reports what the window
// should show. It never waits for the user-interface thread.
class VexaThread : public QThread {
    Q_OBJECT
  public:
    VexaThread(AcquisitionState& state, const Settings& settings, QObject* parent = nullptr);

    // The save-key points reported since the last call, oldest first: the
    // value texts X, Y, Z, W of each. Safe from any thread.
    QList<AxisTexts> takeSavePoints();

  signals:
    // An axis' display text changed (its readout text and two blanks).
    void readoutTextChanged(int axis, const QByteArray& text);
    // Save-key points wait in takeSavePoints(). Emitted only when the first
    // of them comes to an empty list: however fast the controller reports,
    // one notice at a time is on its way, and the taker gets them all.
    void savePointsWaiting();
    // The line's port or state changed.
    void connectionChanged(const ConnectionInfo& connection);

  protected:
    void run() override;

  private:
    friend class SignalOutput;
    void addSavePoint(const AxisTexts& valueTexts);

    AcquisitionState& m_state;
    const Settings& m_settings;
    QMutex m_savePointsLock;
    QList<AxisTexts> m_savePoints;
};
