// The run-at-log-on entry that starts the program's executable: an XDG autostart desktop entry
// (POSIX desktops), the value "Brivane" of the user's Run key (Windows).
#pragma once

#include <QString>

namespace AutostartEntry {

/// Where the entry lives. POSIX: $XDG_CONFIG_HOME/autostart/brivane.desktop, with ~/.config in
/// place of an unset, empty or relative XDG_CONFIG_HOME. Windows: the registry value's path.
QString FilePath();

/// Whether the entry exists (whatever it holds).
bool Exists();

/// Writes the entry so that it starts `executable`, replacing an existing one; creates the
/// autostart folder when missing. False when the path is empty or the file could not be written.
bool Write(const QString& executable);

/// Removes the entry. True when no entry is left.
bool Remove();

/// The entry's command that runs the file at `path` with no arguments. POSIX: the value of an Exec
/// key, the path quoted and escaped for the Exec key's argument rules, then for the string escapes
/// of a desktop entry value, so that spaces, quotes, '$', '`', backslashes, '%' and line breaks
/// name exactly that file. Windows: the path with backslashes, in double quotes, so that a path
/// with spaces cannot start a different program.
QString ExecValueFor(const QString& path);

} // namespace AutostartEntry
