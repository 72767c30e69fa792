// The session's or the user's request to end the program, turned into a Qt signal on the GUI
// thread: SIGTERM and SIGHUP on POSIX, the end of the log-on session on Windows.
#pragma once

#include <QObject>

#include <memory>

class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    /// Watches for the requests from now on and reports each through `Received` from the event
    /// loop (on Windows from the session's last message, before the process is ended). One
    /// instance per process.
    explicit TerminationSignals(QObject* parent = nullptr);
    /// Stops watching: the requests get their default handling again.
    ~TerminationSignals() override;

signals:
    /// The session or someone asked the program to end (`signalNumber` is SIGTERM or SIGHUP).
    void Received(int signalNumber);

private:
    struct Watch;
    std::unique_ptr<Watch> watch;
};
