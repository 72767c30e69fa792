// The one place that picks the window-system backend for the running desktop.
#pragma once

#include "desktop/WindowSystem.h"

#include <QString>

#include <memory>

/// Connects to the desktop the program runs on. Null with `error` set when there is none
/// (no X11 display, or a build without a backend for this platform).
std::unique_ptr<WindowSystem> CreatePlatformWindowSystem(QString& error);
