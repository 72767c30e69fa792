// Acts on other clients' windows through the window manager (EWMH client messages) and waits until
// the server shows the result.
#pragma once

#include "desktop/WindowHandle.h"
#include "desktop/x11/X11Atoms.h"

#include <QSet>

#include <xcb/xcb.h>

class X11EventPump;
class X11WindowReader;

class X11WindowActions
{
public:
    X11WindowActions(xcb_connection_t* connection, xcb_window_t root, const X11Atoms& atoms, X11EventPump& pump,
                     X11WindowReader& reader);

    /// Moves the frame to (x, y) with the size the client's size hints allow and restacks it;
    /// returns once the window manager carried it out, or after a short time-out.
    bool SetWindowPos(xcb_window_t window, WindowHandle insertAfter, int x, int y, int width, int height);
    /// Changes the show state; returns once `_NET_WM_STATE` (and for a maximise or its end, the
    /// frame) shows it, or after a short time-out. False for a window the window manager lacks.
    bool ShowWindow(xcb_window_t window, quint32 command);
    /// Activates and raises the window.
    bool BringToFront(xcb_window_t window);

    /// Selects the window's structure and property changes on this connection (once).
    void Follow(xcb_window_t window);
    /// Learns from an event which windows are gone.
    void Observe(const xcb_generic_event_t* event);

private:
    void SendRootMessage(xcb_window_t window, X11Atom type, quint32 d0, quint32 d1 = 0, quint32 d2 = 0,
                         quint32 d3 = 0, quint32 d4 = 0);
    /// Waits for an event of `window` of the kind `type` (ConfigureNotify or PropertyNotify), then
    /// until `done` holds; ends early when the window is destroyed.
    void AwaitWindowManager(xcb_window_t window, quint8 type, const std::function<bool()>& done);

    xcb_connection_t* connection;
    xcb_window_t root;
    const X11Atoms& atoms;
    X11EventPump& pump;
    X11WindowReader& reader;
    QSet<xcb_window_t> followed; // windows whose structure and property changes we receive
};
