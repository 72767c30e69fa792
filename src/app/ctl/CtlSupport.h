// Helpers the brivanectl commands share: argument parsing, window lookup and their output streams.
#pragma once

#include "desktop/WindowHandle.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QTextStream>
#include <QVector>

/// Standard output and standard error of the command (UTF-8, flushed at exit).
QTextStream& CtlOut();
QTextStream& CtlErr();
/// Prints "brivanectl: message" on stderr and answers kCtlFailure.
int CtlFail(const QString& message);
/// Prints "brivanectl: message" and "usage: brivanectl usage" on stderr and answers kCtlBadUsage.
int CtlUsage(const QString& message, const QString& usage);
/// Prints `value` as one compact JSON document and a line feed on stdout; answers kCtlSuccess.
int CtlPrintJson(const QJsonValue& value);
/// Removes every `flag` from `args`; answers whether there was one.
bool TakeFlag(QStringList& args, const char* flag);

/// A window handle: "0x…" hexadecimal or decimal. False for anything else.
bool ParseHandle(const QString& text, WindowHandle& handle);
/// A signed decimal integer. False for anything else.
bool ParseInt(const QString& text, int& value);
/// Whether `handle` names a window the window manager shows (minimised included).
bool IsLiveWindow(WindowHandle handle);
/// The window a command argument names: a handle, "active" (the foreground window of another
/// program, as the window system reports it), "class:NAME" (window class, any letter case) or
/// "title:TEXT" (title containing TEXT), the last two matching the topmost managed window first.
/// 0 with the exit code in `rc` (a usage error for text of no such form, a failure for no window).
WindowHandle ResolveWindow(const QString& text, const QString& usage, int& rc);
/// What `help` says about the ways of naming a window.
extern const char* const kWindowHelp;

/// A position (1 to 9, the values of Position) from its number or a name in a common spelling: the
/// compass names UpLeft…DownRight, top/bottom for up/down, centre/middle, north-west… and their
/// abbreviations, in any letter case, with or without '-', '_' or a space. 0 for anything else.
int ParsePosition(const QString& text);
/// The canonical name of a position 1 to 9.
QString PositionName(int position);
/// What `help` says about positions: every name, the accepted spellings, and what the numbers mean.
extern const char* const kPositionHelp;

/// The running Brivane program's own windows (owned by an executable named like the program's),
/// which arrange and snapshot commands leave alone as the program does.
QVector<WindowHandle> ProgramWindows();

/// Whether the window manager tiles the windows, which the commands that move, size or minimise
/// windows then leave to it: they fail with `rc` set, as the running program's do.
bool LeftToWindowManager(int& rc);

/// Whether the running program offers its interface on the session bus (never in a build without
/// a session bus).
bool ProgramOnBus();
/// Calls `method` of the running program on the session bus and puts its reply's arguments in
/// `answer`; false with the exit code in `rc` (and the reason on stderr, ending in `absentHint`
/// when the program does not run) when it is not there, did not answer or refused.
bool CallProgram(const QString& method, const QVariantList& arguments, QVariantList& answer, int& rc,
                 const QString& absentHint = QString());
