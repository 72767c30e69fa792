// Placement of windows and launching of applications.
#include "desktop/Placement.h"

#include "desktop/Geometry.h"
#include "desktop/Window.h"
#include "desktop/WindowSystem.h"

bool PlaceWindow(WindowHandle window, const PlatformRect& target, WindowHandle insertAfter)
{
    WindowSystem& ws = WindowSystem::Current();
    const Window current(window);
    // The show state is read once, when `current` is built, from the placement's show command. A
    // maximised window is restored and then moved even when the target is tiny, because the area
    // test below is reached only for other show states.
    if (current.GetShowState() == kShowMaximized) {
        // A maximised window ignores moves until it is normal again.
        ws.ShowWindow(window, kShowNormal);
    } else if (current.GetShowState() == kMinimize) {
        // A minimised window (show state 6) is neither moved nor shown.
        return false;
    } else if (RectArea(RectToQRect(target)) < 1) {
        // Only a window that is neither maximised nor minimised is minimised for a target too
        // small to hold it.
        ws.ShowWindow(window, kMinimize);
        return false;
    }
    // The size comes from the exclusive edges: left 10 and right 110 give width 100.
    ws.SetWindowPos(window, insertAfter, target.left, target.top, target.Width(), target.Height());
    return true;
}

bool PlaceWindow(WindowHandle window, const QRect& target, WindowHandle insertAfter)
{
    return PlaceWindow(window, QRectToRect(target), insertAfter);
}

void MinimizeWindow(WindowHandle window)
{
    WindowSystem::Current().ShowWindow(window, kMinimize);
}

bool LaunchApplication(const QString& path)
{
    // An empty path answers false without asking the backend.
    if (path.isEmpty())
        return false;
    return WindowSystem::Current().StartProcess(path);
}
