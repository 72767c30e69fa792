// SIGTERM and SIGHUP turned into a Qt signal on the GUI thread, through a self-pipe.
#pragma once

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    /// Catches SIGTERM and SIGHUP from now on and reports each through `Received` from the event
    /// loop. One instance per process.
    explicit TerminationSignals(QObject* parent = nullptr);
    /// Gives both signals back their default action.
    ~TerminationSignals() override;

signals:
    /// The session or someone asked the program to end (`signalNumber` is SIGTERM or SIGHUP).
    void Received(int signalNumber);

private:
    void OnReadable();

    int pipe[2] = {-1, -1};
    QSocketNotifier* notifier = nullptr;
};
