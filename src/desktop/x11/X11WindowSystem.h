// The X11 backend of the window system: a client of the EWMH window manager over its own xcb
// connection, which turns X events into the interface's Qt signals.
#pragma once

#include "desktop/WindowSystem.h"
#include "desktop/x11/X11DragWatcher.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <memory>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

class QSocketNotifier;
class X11KeyGrabber;

class X11WindowSystem : public WindowSystem
{
    Q_OBJECT

public:
    /// Opens a connection to the display named by DISPLAY. Null with `error` set when that fails.
    static std::unique_ptr<WindowSystem> Connect(QString& error);
    ~X11WindowSystem() override;

    QVector<WindowHandle> TopLevelWindows() override;
    bool IsWindowVisible(WindowHandle window) override;
    QString WindowText(WindowHandle window) override;
    QString ClassName(WindowHandle window) override;
    bool GetWindowRect(WindowHandle window, PlatformRect& rect) override;
    bool GetWindowPlacement(WindowHandle window, WindowPlacement& placement) override;
    bool IsResizable(WindowHandle window) override;
    quint32 ProcessIdOf(WindowHandle window) override;
    QString ExecutablePathOfProcess(quint32 pid) override;
    QString OwnExecutablePath() override;

    /// Sends the move and resize through the window manager and returns once it has carried it out:
    /// the frame at (x, y) with the size the client's size hints allow (the target's, or for a client
    /// with size increments such as a terminal the target's rounded down), or after a short time-out.
    bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width, int height) override;
    /// Changes the state through the window manager and returns once `_NET_WM_STATE` shows it, or
    /// after a short time-out.
    bool ShowWindow(WindowHandle window, quint32 command) override;
    /// Activates and raises the window through the window manager.
    bool BringToFront(WindowHandle window) override;

    bool StartProcess(const QString& path) override;

    /// The RandR monitors, each with a work area less the struts of the docks that touch it.
    QVector<ScreenInfo> Screens() override;
    int PrimaryScreen() override;
    QImage GrabDesktop(const QRect& area) override;
    QPoint CursorPosition() override;

    bool IsKeyDown(int virtualKey) override;
    bool RegisterHotKey(WindowHandle window, int id, int modifiers, int virtualKey) override;
    bool UnregisterHotKey(WindowHandle window, int id) override;

    /// Watches drags through XInput 2 raw button events and the frames' ConfigureNotify; never
    /// reports this program's own windows. False when the server lacks XInput 2.2.
    bool InstallDragWatcher() override;

private:
    struct Extents
    {
        int left = 0, right = 0, top = 0, bottom = 0;
        friend bool operator==(const Extents& a, const Extents& b)
        {
            return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
        }
        friend bool operator!=(const Extents& a, const Extents& b) { return !(a == b); }
    };
    enum class Reason
    {
        Configure, // a ConfigureNotify of the window
        Property,  // a PropertyNotify of the window
    };

    X11WindowSystem(xcb_connection_t* connection, xcb_screen_t* screen);
    void InternAtoms();
    xcb_atom_t A(int atom) const { return atoms[atom]; }

    /// Reads queued and arriving events and turns them into signals.
    void ProcessEvents();
    /// Handles one event; the caller frees it.
    void HandleEvent(xcb_generic_event_t* event);
    /// Schedules `ProcessEvents` for the event loop (after a request, xcb may hold events already).
    void PostDrain();
    /// Reports a lost connection once, from the event loop. True when the connection is broken.
    bool ConnectionBroken();
    /// Waits for an event of `window` of the given kind (keeping every event for `ProcessEvents`),
    /// then until `done` holds, at most `timeoutMs`.
    bool AwaitWindowManager(xcb_window_t window, Reason reason, const std::function<bool()>& done, int timeoutMs);

    QVector<quint32> Cardinals(xcb_window_t window, int atom, quint32 maxValues = 64);
    bool InClientList(xcb_window_t window);
    bool ReadExtents(xcb_window_t window, Extents& frame, Extents& shadow);
    /// The outer rectangle (as `GetWindowRect`) together with the extents it was computed from.
    bool ReadOuterRect(xcb_window_t window, PlatformRect& rect, Extents& frame, Extents& shadow);
    quint32 ShowStateOf(xcb_window_t window);
    void SendRootMessage(xcb_window_t window, int type, quint32 d0, quint32 d1 = 0, quint32 d2 = 0, quint32 d3 = 0,
                         quint32 d4 = 0);
    void FollowWindow(xcb_window_t window);
    /// The managed window of another program inside a top-level frame, with the margins that turn
    /// the frame's outer rectangle into the window's `GetWindowRect`.
    X11DragWatcher::Target DragTargetOf(xcb_window_t frame);
    void ReadActiveWindow();

    xcb_connection_t* connection;
    xcb_screen_t* screen;
    xcb_window_t root;
    QVector<xcb_atom_t> atoms;
    QSocketNotifier* notifier = nullptr;
    std::unique_ptr<X11KeyGrabber> grabber;
    std::unique_ptr<X11DragWatcher> dragWatcher;
    xcb_key_symbols_t* keySymbols = nullptr;
    QVector<xcb_generic_event_t*> heldEvents; // read while waiting for the window manager
    QHash<xcb_window_t, PlatformRect> normalRects; // last rectangle seen in the normal state
    QSet<xcb_window_t> followed; // windows whose structure and property changes we receive
    xcb_window_t lastForeground = 0;
    bool drainPosted = false;
    bool lostReported = false;
};
