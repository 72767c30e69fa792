// The platform's per-user location for an application's persistent data.
#pragma once

#include <QString>

/// POSIX: $XDG_DATA_HOME (or ~/.local/share). Windows: the user's roaming application data folder,
/// which follows the user from machine to machine. Without a trailing separator.
QString UserDataLocation();
