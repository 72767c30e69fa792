// The X11 backend of the window system: a client of the EWMH window manager over its own xcb
// connection, which turns X events into the interface's Qt signals. It wires the parts together:
// the event pump, the window reader, the window actions, the screen cache, keys and drags.
#pragma once

#include "desktop/WindowSystem.h"
#include "desktop/x11/X11Atoms.h"
#include "desktop/x11/X11DragWatcher.h"

#include <memory>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

class X11CompositorWatch;
class X11EventPump;
class X11KeyGrabber;
class X11ScreenCache;
class X11WindowActions;
class X11WindowReader;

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
    quint32 WindowStates(WindowHandle window) override;
    bool IsOnOtherWorkspace(WindowHandle window) override;
    bool IsResizable(WindowHandle window) override;
    quint32 ProcessIdOf(WindowHandle window) override;
    QString ExecutablePathOfProcess(quint32 pid) override;
    QString OwnExecutablePath() override;
    /// Every request for every window first, then the replies: one round trip for all of them.
    QVector<WindowDescription> DescribeWindows(const QVector<WindowHandle>& windows) override;

    /// Sends the move and resize through the window manager and returns once it has carried it out:
    /// the frame at (x, y) with the size the client's size hints allow (the target's, or for a client
    /// with size increments such as a terminal the target's rounded down), or after a short time-out.
    bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width, int height) override;
    /// Changes the state through the window manager and returns once `_NET_WM_STATE` shows it, or
    /// after a short time-out.
    bool ShowWindow(WindowHandle window, quint32 command) override;
    /// Adds the states through `_NET_WM_STATE` where `_NET_SUPPORTED` lists them, and reads the
    /// result back from the server.
    bool SetWindowStates(WindowHandle window, quint32 states) override;
    /// Sends the window to `_NET_CURRENT_DESKTOP` and returns once `_NET_WM_DESKTOP` shows it there.
    bool MoveToCurrentWorkspace(WindowHandle window) override;
    /// Activates and raises the window through the window manager.
    bool BringToFront(WindowHandle window) override;

    bool StartProcess(const QString& path) override;

    /// The RandR monitors, each with a work area less the struts of the docks that touch it; read
    /// again only after the server announced a change.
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

    /// Whether a client owns the screen's `_NET_SYSTEM_TRAY_S<n>` selection (a tray host runs).
    bool HasSystemTray() override { return trayOwner != 0; }
    /// Whether a client owns the screen's `_NET_WM_CM_S<n>` selection (a compositing manager runs).
    bool HasCompositor() override;
    /// Whether the window manager advertises no way to move or maximise a window (a tiling one).
    bool TilesWindows() override;

    /// Maps the window again when a window manager runs (it owns `WM_S<screen>` or names its check
    /// window) and the window has neither `WM_STATE` nor a place in the client list; one shown while
    /// no window manager ran, and missed by it, is unmapped first.
    bool RemindWindowManager(WindowHandle ownWindow) override;

private:
    X11WindowSystem(xcb_connection_t* connection, xcb_screen_t* screen, int screenNumber);

    /// Lets every part learn from an event as soon as it is read.
    void Observe(const xcb_generic_event_t* event);
    /// Turns one event into signals, from the event loop.
    void HandleEvent(xcb_generic_event_t* event);
    void ReadActiveWindow();
    /// Reads the tray selection's owner and follows its end; reports a change of availability.
    void ReadTrayOwner();
    /// The managed window of another program inside a top-level frame, with the margins that turn
    /// the frame's outer rectangle into the window's `GetWindowRect`.
    X11DragWatcher::Target DragTargetOf(xcb_window_t frame);
    /// Tells the drag watcher (where there is one) that the program changes a window, for the
    /// length of an action.
    struct OwnChange
    {
        OwnChange(X11DragWatcher* w, xcb_window_t c) : watcher(w), client(c)
        {
            if (watcher && client)
                watcher->OwnChangeBegins(client);
        }
        ~OwnChange()
        {
            if (watcher && client)
                watcher->OwnChangeEnds(client);
        }
        OwnChange(const OwnChange&) = delete;
        OwnChange& operator=(const OwnChange&) = delete;
        X11DragWatcher* watcher;
        xcb_window_t client;
    };

    xcb_connection_t* connection;
    xcb_screen_t* screen;
    xcb_window_t root;
    X11Atoms atoms;
    std::unique_ptr<X11EventPump> pump;
    std::unique_ptr<X11WindowReader> reader;
    std::unique_ptr<X11WindowActions> actions;
    std::unique_ptr<X11ScreenCache> screens;
    std::unique_ptr<X11KeyGrabber> grabber;
    std::unique_ptr<X11DragWatcher> dragWatcher;
    std::unique_ptr<X11CompositorWatch> compositorWatch;
    xcb_key_symbols_t* keySymbols = nullptr;
    xcb_window_t lastForeground = 0;
    xcb_atom_t trayAtom = XCB_NONE;    // _NET_SYSTEM_TRAY_S<screen>
    xcb_atom_t managerAtom = XCB_NONE; // MANAGER: a new owner announces itself
    xcb_window_t trayOwner = 0;
    xcb_atom_t wmAtom = XCB_NONE;    // WM_S<screen>
};
