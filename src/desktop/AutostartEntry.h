// The run-at-log-on entry: an XDG autostart desktop entry that starts the program's executable.
#pragma once

#include <QString>

namespace AutostartEntry {

/// The entry's file: $XDG_CONFIG_HOME/autostart/brivane.desktop, with ~/.config in place of an
/// unset, empty or relative XDG_CONFIG_HOME.
QString FilePath();

/// Whether the entry exists (whatever it holds).
bool Exists();

/// Writes the entry so that it starts `executable`, replacing an existing one; creates the
/// autostart folder when missing. False when the path is empty or the file could not be written.
bool Write(const QString& executable);

/// Removes the entry. True when no entry is left.
bool Remove();

/// The value of an Exec key that runs the file at `path` with no arguments: the path quoted and
/// escaped for the Exec key's argument rules, then for the string escapes of a desktop entry
/// value, so that spaces, quotes, '$', '`', backslashes, '%' and line breaks name exactly that file.
QString ExecValueFor(const QString& path);

} // namespace AutostartEntry
