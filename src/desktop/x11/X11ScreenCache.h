// The monitors and their work areas, read from RandR and the docks' struts once, and again only
// after the server announced a change.
#pragma once

#include "desktop/ScreenInfo.h"
#include "desktop/x11/X11Atoms.h"

#include <QVector>

#include <functional>

#include <xcb/xcb.h>

class X11EventPump;

class X11ScreenCache
{
public:
    /// Selects the notifications that announce changes. `follow` selects property changes on a
    /// client (for its struts).
    X11ScreenCache(xcb_connection_t* connection, xcb_screen_t* screen, const X11Atoms& atoms, X11EventPump& pump,
                   std::function<void(xcb_window_t)> follow);

    /// The RandR monitors, each with its work area less the struts of the docks that touch it.
    const QVector<ScreenInfo>& Screens();
    /// Index of the primary monitor in `Screens()`.
    int PrimaryScreen();

    /// Marks the cache stale on RandR changes, a changed root, client list, work area or strut.
    void Observe(const xcb_generic_event_t* event);

private:
    void Refresh();

    xcb_connection_t* connection;
    xcb_screen_t* screen;
    const X11Atoms& atoms;
    X11EventPump& pump;
    std::function<void(xcb_window_t)> follow;
    quint8 randrEventBase = 0;
    bool stale = true;
    QVector<ScreenInfo> screens;
    int primary = 0;
};
