// Acting on other applications' windows: placing, minimising, and launching an application.
#pragma once

#include "desktop/PlatformRect.h"
#include "desktop/WindowHandle.h"

#include <QRect>
#include <QString>

/// Moves and sizes `window` onto `target` (right and bottom exclusive), restacked after
/// `insertAfter`, without activating it. A maximised window is restored to normal first. A target
/// less than two pixels wide or high minimises a normal window instead and answers false; a window
/// in show state 6 is left alone (false). True when the window was sent to the target.
bool PlaceWindow(WindowHandle window, const PlatformRect& target, WindowHandle insertAfter);
/// The same with an inclusive QRect, converted by `QRectToRect` (so one pixel short right and bottom).
bool PlaceWindow(WindowHandle window, const QRect& target, WindowHandle insertAfter);
/// Minimises the window.
void MinimizeWindow(WindowHandle window);
/// Starts the executable at `path` as exactly that one file, with no arguments, detached.
bool LaunchApplication(const QString& path);
