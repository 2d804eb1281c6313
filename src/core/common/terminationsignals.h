#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGHUP (a logout, a shutdown, `kill`) into a signal on
// the thread that made this object, so that the program can end in order
// instead of being cut off. The handler only writes a byte to a socket: it is
// all a signal handler may safely do. One watcher at a time; the signals go
// back to their default action when it goes.
class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

  signals:
    void received(int signalNumber);

  private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
};
