// The real brivane program running on a test bed's display (in the test bed's private session).
#pragma once

#include "XTestBed.h"

#include <QString>

class RunningBrivane
{
public:
    /// Runs on `bed`'s display; `bed` must be started and outlive this.
    explicit RunningBrivane(XTestBed& bed);
    /// Ends the program.
    ~RunningBrivane();

    /// Starts the program and waits until its main window is managed. False with `error`.
    bool Start(QString* error);
    /// Whether the program still runs.
    bool IsRunning() const;
    /// Sends `signal` to the program.
    void Signal(int signal) const;
    /// Waits up to `timeoutMs` for the program's end: its exit code, 128 + the signal that killed
    /// it, or -1 while it still runs.
    int ExitStatus(int timeoutMs = 15000) const;
    /// Presses the xdotool chord `keys`, whose last key carries `keysym`, until the program has
    /// grabbed it: a press that reaches the active window `focused` instead (the program was still
    /// starting) is repeated. Use it for a test's first hotkey. False when no press was grabbed.
    bool PressUntilGrabbed(xcb_window_t focused, const QString& keys, xcb_keysym_t keysym, int timeoutMs = 20000);
    /// The snapshots in the program's store in the test bed's private session, counted by an
    /// independent ZIP reader (an entry "N" per snapshot beside its picture "Nss"); -1 when there
    /// is no store, -2 when the reader cannot read it.
    int StoredSnapshots() const;

private:
    XTestBed& bed;
    qint64 pid = 0;
    mutable int status = -1; // known once the process is reaped
};
