// The one place that picks the window-system backend for the running desktop.
#pragma once

#include "desktop/WindowSystem.h"

#include <QString>

#include <memory>

/// Chooses Qt's platform plugin to match the backend, before the application object exists: on
/// X11 the program's own windows must be X11 windows too. False with `error` set when there is no
/// desktop to run on (no X11 display).
bool PrepareQtPlatform(QString& error);

/// Connects to the desktop the program runs on. Null with `error` set when there is none
/// (no X11 display, or a build without a backend for this platform).
std::unique_ptr<WindowSystem> CreatePlatformWindowSystem(QString& error);
