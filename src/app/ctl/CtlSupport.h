// Helpers the brivanectl commands share: argument parsing and their output streams.
#pragma once

#include "desktop/WindowHandle.h"

#include <QString>
#include <QTextStream>

/// Standard output and standard error of the command (UTF-8, flushed at exit).
QTextStream& CtlOut();
QTextStream& CtlErr();
/// Prints "brivanectl: message" on stderr and answers kCtlFailure.
int CtlFail(const QString& message);
/// Prints "brivanectl: message" and "usage: brivanectl usage" on stderr and answers kCtlBadUsage.
int CtlUsage(const QString& message, const QString& usage);
/// A window handle: "0x…" hexadecimal, decimal, or "active" for the active window of another program
/// (looked up through the window system's foreground report). False for anything else.
bool ParseHandle(const QString& text, WindowHandle& handle);
/// A signed decimal integer. False for anything else.
bool ParseInt(const QString& text, int& value);
/// Whether `handle` names a window the window manager shows (minimised included).
bool IsLiveWindow(WindowHandle handle);
