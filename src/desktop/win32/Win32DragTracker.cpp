// A drag is one window's move/size loop; the location changes in between are its steps.
#include "desktop/win32/Win32DragTracker.h"

Win32DragTracker::Report Win32DragTracker::Begin(WindowHandle window, const PlatformRect& rect)
{
    if (!window)
        return std::nullopt;
    dragged = window;
    start = last = rect;
    return DragBegins;
}

Win32DragTracker::Report Win32DragTracker::Step(WindowHandle window, const PlatformRect& rect)
{
    if (!dragged || window != dragged || rect == last)
        return std::nullopt;
    last = rect;
    return rect.Width() == start.Width() && rect.Height() == start.Height() ? DragMoveStep : DragResizeStep;
}

Win32DragTracker::Report Win32DragTracker::End(WindowHandle window)
{
    if (!dragged || window != dragged)
        return std::nullopt;
    dragged = 0;
    return DragEnds;
}
