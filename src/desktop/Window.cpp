// Reading a live window into a record, and putting a window back to a record.
#include "desktop/Window.h"

#include "desktop/WindowSystem.h"

Window::Window(WindowHandle handle) : hwnd(handle)
{
    WindowSystem& ws = WindowSystem::Current();
    ws.GetWindowRect(handle, rect);
    placement.length = WindowPlacement::kLength;
    ws.GetWindowPlacement(handle, placement);
    showState = placement.showCmd;
    states = ws.WindowStates(handle);
}

bool Window::Restore(WindowHandle insertAfter) const
{
    WindowSystem& ws = WindowSystem::Current();
    if (showState == kShowMaximized &&
        !ws.SetWindowPos(hwnd, insertAfter, rect.left, rect.top, rect.Width(), rect.Height()))
        return false;
    if (!ws.ShowWindow(hwnd, showState))
        return false;
    if (!ws.SetWindowPos(hwnd, insertAfter, rect.left, rect.top, rect.Width(), rect.Height()))
        return false;
    // Placing leaves any state; the recorded ones go back on the recorded rectangle, which a
    // half-maximised window keeps in the other direction and which puts a fullscreen one on its screen.
    return states == 0 || ws.SetWindowStates(hwnd, states);
}
