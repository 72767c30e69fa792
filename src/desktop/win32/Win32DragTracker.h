// Turns the system's move/size start, location change and move/size end notifications of other
// programs' windows into the drag reports of the window-system interface.
#pragma once

#include "desktop/PlatformRect.h"
#include "desktop/WindowHandle.h"

class Win32DragTracker
{
public:
    /// The report kinds, as the interface's `HookReport` numbers them.
    enum Kind
    {
        kNone = -1, // nothing to report
        kResize = 0,
        kBegin = 1,
        kEnd = 2,
        kMove = 3,
    };

    /// A drag of `window` begins at `rect` (a drag still open for another window is forgotten).
    Kind Begin(WindowHandle window, const PlatformRect& rect);
    /// `window` is now at `rect`: a move step when the size is still the drag's starting size, a
    /// resize step otherwise; nothing for another window, outside a drag, or for an unchanged rectangle.
    Kind Step(WindowHandle window, const PlatformRect& rect);
    /// The drag of `window` ends; nothing when no drag of that window is open.
    Kind End(WindowHandle window);

private:
    WindowHandle dragged = 0;
    PlatformRect start;
    PlatformRect last;
};
