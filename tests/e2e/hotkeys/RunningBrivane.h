// The real brivane program running on a test bed's display, with data and runtime folders of its own.
#pragma once

#include "XTestBed.h"

#include <QString>
#include <QTemporaryDir>

class RunningBrivane
{
public:
    /// Runs on `bed`'s display; `bed` must be started and outlive this.
    explicit RunningBrivane(XTestBed& bed);
    /// Ends the program.
    ~RunningBrivane();

    /// Starts the program and waits until its main window is managed and its keypad hotkeys are
    /// grabbed; call it before any client window is active (the probe presses Ctrl+Alt+keypad 0,
    /// which then has nothing to move). False with `error`.
    bool Start(QString* error);
    /// Whether the program still runs.
    bool IsRunning() const;
    /// The program's main window (its client window), 0 before `Start`.
    xcb_window_t MainWindow() const { return mainWindow; }
    /// The built program.
    static QString ProgramPath();

private:
    /// Presses Ctrl+Alt+keypad 0 on a focused window of a probe connection until the press no
    /// longer reaches it, that is until the program grabs the key.
    bool WaitForHotkeyGrab(int timeoutMs);

    XTestBed& bed;
    QTemporaryDir folders;
    qint64 pid = 0;
    xcb_window_t mainWindow = 0;
};
