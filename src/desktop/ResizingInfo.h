// The 20-byte report of a window being moved or resized: its rectangle, then its handle.
#pragma once

#include "desktop/PlatformRect.h"
#include "desktop/WindowHandle.h"

#include <QMetaType>

struct ResizingInfo
{
    PlatformRect rect;
    WindowHandle hwnd = 0;
};
static_assert(sizeof(ResizingInfo) == 20, "reports carry a 20-byte record");

Q_DECLARE_METATYPE(ResizingInfo)
