// The monitors and their work areas, read from RandR, the docks' struts and the window manager's
// work area once, and again only after the server announced a change.
#pragma once

#include "desktop/ScreenInfo.h"
#include "desktop/x11/X11Atoms.h"

#include <QRect>
#include <QSet>
#include <QSize>
#include <QVector>

#include <functional>

#include <xcb/xcb.h>

class X11EventPump;

/// The reservations the window manager's work area (`_NET_WORKAREA` of the current desktop) makes
/// beyond what `struts` (twelve values each, as `_NET_WM_STRUT_PARTIAL`) already reserve: a strut
/// spanning the whole root for each edge where the work area is tighter, for panels the window
/// manager draws without a strut (its own task bar or tool bar). Empty when it adds nothing or lies
/// off the root. The work area is one rectangle for the whole root, so it cannot
/// say on which monitor a dock sits; the struts that can say so are left to speak for themselves.
QVector<quint32> WorkAreaBeyondStruts(const QRect& workArea, const QVector<QVector<quint32>>& struts, QSize root);

/// Whether the program places windows on `monitor`: not when the window manager's work area
/// (`workArea`, its part on the root) misses it wholly while meeting another of `monitors`, and the
/// docks' `struts` do not account for that. Such a monitor is one the window manager does not use
/// (xfwm4 knows only monitors with an output), and a window put there is pushed back to the edge of
/// one it knows. A dock on an inner edge reserves a band across the whole root from its edge, which
/// a work area may follow past another monitor: that monitor stays. An area that is missing, empty
/// or meets no monitor says nothing, and every monitor stays.
bool MonitorInWorkArea(const QRect& monitor, const QVector<QRect>& monitors, const QRect& workArea,
                       const QVector<QVector<quint32>>& struts, QSize root);

class X11ScreenCache
{
public:
    /// Selects the notifications that announce changes. `follow` selects property changes on a
    /// client (for its struts).
    X11ScreenCache(xcb_connection_t* connection, xcb_screen_t* screen, const X11Atoms& atoms, X11EventPump& pump,
                   std::function<void(xcb_window_t)> follow);

    /// The RandR monitors the window manager uses (`MonitorInWorkArea`), each with its work area less
    /// the struts of the docks that touch it (listed clients and the root's own children, such as
    /// panels the window manager does not list) and less what the window manager's work area
    /// reserves beyond them.
    const QVector<ScreenInfo>& Screens();
    /// Index of the primary monitor in `Screens()`.
    int PrimaryScreen();

    /// Marks the cache stale on RandR changes, a changed root, client list, work area, desktop or
    /// strut, and when a window appears on the root or a strut's holder shows or hides.
    void Observe(const xcb_generic_event_t* event);

private:
    void Refresh();

    xcb_connection_t* connection;
    xcb_screen_t* screen;
    const X11Atoms& atoms;
    X11EventPump& pump;
    std::function<void(xcb_window_t)> follow;
    xcb_atom_t currentDesktopAtom = XCB_NONE;
    quint8 randrEventBase = 0;
    QSet<xcb_window_t> strutHolders; // root children that carry a strut, shown or not
    bool stale = true;
    QVector<ScreenInfo> screens;
    int primary = 0;
};
