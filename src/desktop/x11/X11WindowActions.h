// Acts on other clients' windows through the window manager (EWMH client messages, ICCCM requests
// where a message is missing or ignored) and waits until the server shows the result or the window
// manager has answered.
#pragma once

#include "desktop/WindowHandle.h"
#include "desktop/x11/X11Atoms.h"

#include <QSet>
#include <QVector>

#include <functional>

#include <xcb/xcb.h>

class X11EventPump;
class X11WindowReader;

class X11WindowActions
{
public:
    X11WindowActions(xcb_connection_t* connection, xcb_window_t root, const X11Atoms& atoms, X11EventPump& pump,
                     X11WindowReader& reader);
    ~X11WindowActions();
    X11WindowActions(const X11WindowActions&) = delete;
    X11WindowActions& operator=(const X11WindowActions&) = delete;

    /// Moves the frame to (x, y) with the size the client's size hints allow and restacks it; a
    /// half-maximised, fullscreen or shaded window leaves that state first, a maximised one is only
    /// restacked. Returns once the window manager carried it out, or answered with another size.
    bool SetWindowPos(xcb_window_t window, WindowHandle insertAfter, int x, int y, int width, int height);
    /// Changes the show state (shown normally, a window is not fullscreen either); returns once
    /// `_NET_WM_STATE` (and for a maximise or its end, the frame) shows it, or after a short
    /// time-out. False for a window the window manager lacks.
    bool ShowWindow(xcb_window_t window, quint32 command);
    /// Adds (`on`) or removes the `_NET_WM_STATE` atoms `states` (at most two) and waits for them.
    bool ChangeStates(xcb_window_t window, bool on, const QVector<xcb_atom_t>& states);
    /// Activates and raises the window.
    bool BringToFront(xcb_window_t window);
    /// Adds the `kState…` bits `states` that the window manager advertises and answers whether the
    /// window shows all of `states` now.
    bool AddStates(xcb_window_t window, quint32 states);
    /// Sends the window to the workspace shown and answers whether it is there now.
    bool MoveToCurrentDesktop(xcb_window_t window);
    /// Whether the window manager lays out the windows itself: it advertises neither that a window
    /// may be moved nor that it may be maximised, as every stacking window manager does.
    bool WindowManagerTiles();

    /// Selects the window's structure and property changes on this connection (once).
    void Follow(xcb_window_t window);
    /// Learns from an event which windows are gone, what the window manager supports, and its answers.
    void Observe(const xcb_generic_event_t* event);

private:
    void SendRootMessage(xcb_window_t window, X11Atom type, quint32 d0, quint32 d1 = 0, quint32 d2 = 0,
                         quint32 d3 = 0, quint32 d4 = 0);
    /// Whether the window manager lists the atom in `_NET_SUPPORTED` (read again after it changed).
    bool Supports(X11Atom atom);
    /// A timestamp of the server's clock now, from a property change on our own window.
    xcb_timestamp_t ServerTime();
    /// Waits for events of `window` until `done` holds, or until the window manager has answered
    /// every request sent before and then `settled` holds (no `settled`: the answer is enough, and
    /// a window manager that does not answer is not waited for). Ends early when the window is
    /// destroyed; gives up after a short time-out.
    void AwaitWindowManager(xcb_window_t window, const std::function<bool()>& done,
                            const std::function<bool()>& settled = {});
    /// Restacks at the top or the bottom by `_NET_RESTACK_WINDOW` (`byMessage`, where the window
    /// manager supports it) or by a ConfigureRequest with a stack mode.
    void Restack(xcb_window_t window, bool below, bool byMessage);
    /// Reads the stacking back from the server; where the window is not where it was sent, restacks
    /// it the other way once.
    void ConfirmStacking(xcb_window_t window, bool below, bool byMessage);
    /// Restacks the windows still above `window` below it, in their order (all but those of a
    /// higher layer): a raise by what the window manager obeys where it ignored both ways to raise.
    void RaiseBySiblings(xcb_window_t window);
    /// Brings a minimised window back: `_NET_WM_STATE` without HIDDEN, else mapping the client
    /// (ICCCM's way out of the iconic state), else activating it as a pager does.
    void Unminimize(xcb_window_t window);

    xcb_connection_t* connection;
    xcb_window_t root;
    const X11Atoms& atoms;
    X11EventPump& pump;
    X11WindowReader& reader;
    QSet<xcb_window_t> followed; // windows whose structure and property changes we receive
    // Our own never-mapped window: the window manager passes on its ConfigureRequests in the order
    // of our requests, and its property changes carry the server's time.
    xcb_window_t own = 0;
    quint64 asked = 0, answered = 0;
    bool answers = true; // the window manager answered every question so far
    xcb_timestamp_t serverTime = XCB_CURRENT_TIME;
    QVector<quint32> supported;
    bool supportedStale = true;
};
