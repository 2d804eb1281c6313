#pragma once

#include "core/device/acquisitionstate.h"
#include "core/device/connection.h"
#include "core/settings/settings.h"

#include <QThread>

// The acquisition thread: polls the controller and reports what the window
// should show. It never waits for the user-interface thread.
class VexaThread : public QThread {
    Q_OBJECT
  public:
    VexaThread(AcquisitionState& state, const Settings& settings, QObject* parent = nullptr);

  signals:
    // An axis' display text changed (its readout text and two blanks).
    void readoutTextChanged(int axis, const QByteArray& text);
    // The controller's save key: the value texts X, Y, Z, W of the new point.
    void savePointReported(const AxisTexts& valueTexts);
    // The line's port or state changed.
    void connectionChanged(const ConnectionInfo& connection);

  protected:
    void run() override;

  private:
    AcquisitionState& m_state;
    const Settings& m_settings;
};
