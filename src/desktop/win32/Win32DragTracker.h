// Turns the system's move/size start, location change and move/size end notifications of other
// programs' windows into the drag reports of the window-system interface.
#pragma once

#include "desktop/DragReportKind.h"
#include "desktop/PlatformRect.h"
#include "desktop/WindowHandle.h"

#include <optional>

class Win32DragTracker
{
public:
    /// The report a notification makes, if any.
    using Report = std::optional<DragReportKind>;

    /// A drag of `window` begins at `rect` (a drag still open for another window is forgotten).
    Report Begin(WindowHandle window, const PlatformRect& rect);
    /// `window` is now at `rect`: a move step when the size is still the drag's starting size, a
    /// resize step otherwise; nothing for another window, outside a drag, or for an unchanged rectangle.
    Report Step(WindowHandle window, const PlatformRect& rect);
    /// The drag of `window` ends; nothing when no drag of that window is open.
    Report End(WindowHandle window);

private:
    WindowHandle dragged = 0;
    PlatformRect start;
    PlatformRect last;
};
