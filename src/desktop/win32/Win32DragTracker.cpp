// A drag is one window's move/size loop; the location changes in between are its steps.
#include "desktop/win32/Win32DragTracker.h"

Win32DragTracker::Kind Win32DragTracker::Begin(WindowHandle window, const PlatformRect& rect)
{
    if (!window)
        return kNone;
    dragged = window;
    start = last = rect;
    return kBegin;
}

Win32DragTracker::Kind Win32DragTracker::Step(WindowHandle window, const PlatformRect& rect)
{
    if (!dragged || window != dragged || rect == last)
        return kNone;
    last = rect;
    return rect.Width() == start.Width() && rect.Height() == start.Height() ? kMove : kResize;
}

Win32DragTracker::Kind Win32DragTracker::End(WindowHandle window)
{
    if (!dragged || window != dragged)
        return kNone;
    dragged = 0;
    return kEnd;
}
