// Value record of one top-level desktop window at one moment: rectangle, handle, show state,
// further states (half-maximised, fullscreen, shaded), placement record and owning executable.
// Two records are equal when their handles are.
#pragma once

#include "desktop/PlatformRect.h"
#include "desktop/WindowHandle.h"
#include "desktop/WindowPlacement.h"

#include <QString>

class Window
{
public:
    /// An empty record: handle 0, zero geometry, empty path.
    Window() = default;
    /// Reads the live window: outer rectangle, placement (show state = its show command), states.
    /// The executable path stays empty. For a handle that names no window the record holds zeros.
    explicit Window(WindowHandle handle);
    virtual ~Window() = default;

    Window(const Window&) = default;
    Window& operator=(const Window&) = default;

    bool operator==(const Window& other) const { return hwnd == other.hwnd; }
    bool operator!=(const Window& other) const { return hwnd != other.hwnd; }

    const PlatformRect& GetRect() const { return rect; }
    void SetRect(const PlatformRect& r) { rect = r; }
    WindowHandle GetHwnd() const { return hwnd; }
    void SetHwnd(WindowHandle h) { hwnd = h; }
    quint32 GetShowState() const { return showState; }
    void SetShowState(quint32 s) { showState = s; }
    /// The `kState…` bits the window showed beside its show state.
    quint32 GetStates() const { return states; }
    void SetStates(quint32 s) { states = s; }
    WindowPlacement& GetPlacement() { return placement; }
    const WindowPlacement& GetPlacement() const { return placement; }
    const QString& GetExecutablePath() const { return executablePath; }
    void SetExecutablePath(const QString& path) { executablePath = path; }

    /// Puts the live window back to the recorded rectangle and show state, restacked after
    /// `insertAfter`, then into the recorded states. A maximised record is first sized to its
    /// rectangle, so that it maximises on the screen where it was. False when a call fails, the
    /// window was not visible, or a state could not be put back.
    bool Restore(WindowHandle insertAfter) const;

private:
    PlatformRect rect;
    WindowHandle hwnd = 0;
    quint32 showState = 0;
    quint32 states = 0;
    WindowPlacement placement;
    QString executablePath;
};
