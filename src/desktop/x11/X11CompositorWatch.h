// Follows whether a compositing manager runs on the screen: the owner of the `_NET_WM_CM_S<n>`
// selection, watched through XFixes so that a compositor switched off without ending is seen too.
#pragma once

#include <cstdint>
#include <functional>

#include <xcb/xcb.h>

class X11CompositorWatch
{
public:
    /// Receives the new state whenever it changes.
    using Reporter = std::function<void(bool running)>;

    /// Reads the selection's owner now and asks the server for its changes on `connection`, whose
    /// events the owner feeds to `HandleEvent`.
    X11CompositorWatch(xcb_connection_t* connection, xcb_window_t root, int screenNumber, Reporter report);

    bool IsRunning() const { return running; }
    /// Looks at one event of the connection (what does not concern the selection is ignored).
    void HandleEvent(const xcb_generic_event_t* event);

private:
    void ReadOwner();

    xcb_connection_t* connection;
    xcb_window_t root;
    Reporter report;
    xcb_atom_t selection = XCB_NONE;
    xcb_atom_t managerAtom = XCB_NONE;
    uint8_t xfixesEvent = 0; // the first XFixes event code; 0 without XFixes
    bool running = false;
};
