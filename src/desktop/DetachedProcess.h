// Starting an executable file as an independent process.
#pragma once

#include <QString>

/// Runs exactly the file at the absolute `path` with no arguments, no shell and no word splitting,
/// in a process of its own that outlives this one and leaves no zombie behind. False when `path` is
/// not an absolute path to an executable file or the start fails.
bool StartDetachedExecutable(const QString& path);
