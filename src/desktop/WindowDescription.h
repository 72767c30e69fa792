// What the program reads of one top-level window at one moment, read for many windows at once.
#pragma once

#include "desktop/PlatformRect.h"
#include "desktop/WindowHandle.h"
#include "desktop/WindowPlacement.h"

#include <QString>

struct WindowDescription
{
    WindowHandle handle = 0;
    bool visible = false;   // as `IsWindowVisible`
    bool elsewhere = false; // as `IsOnOtherWorkspace`
    QString title;          // as `WindowText`
    QString className;      // as `ClassName`
    PlatformRect rect;      // as `GetWindowRect`; zeros when the window is gone
    WindowPlacement placement; // as `GetWindowPlacement` (length set); zeros when the window is gone
    quint32 states = 0;        // as `WindowStates`
    quint32 processId = 0;  // as `ProcessIdOf`
    QString executablePath; // of that process; empty when unknown
};
