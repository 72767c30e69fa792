// Follows the user's drags of other applications' top-level windows through the window manager and
// reports their begin, each move or resize step, and their end.
#pragma once

#include "desktop/ResizingInfo.h"

#include <QHash>
#include <QRect>
#include <QSet>

#include <functional>

#include <xcb/xcb.h>

class X11DragWatcher
{
public:
    /// The window a top-level frame (a child of the root) holds, with the margins from the frame's
    /// outer rectangle to the rectangle `GetWindowRect` reports for that window (positive inwards).
    struct Target
    {
        xcb_window_t client = 0; // 0: the frame holds no window whose drags are reported
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    /// Answers the target of a frame; asked once per frame and button press, when the frame moves.
    using Resolver = std::function<Target(xcb_window_t frame)>;
    /// Receives a report: 0 resize step, 1 begins, 2 ends, 3 move step.
    using Reporter = std::function<void(int kind, const ResizingInfo& info)>;

    /// A watcher on `connection`, whose events the owner feeds to `HandleEvent`. The owner's root
    /// event mask must include SubstructureNotify.
    X11DragWatcher(xcb_connection_t* connection, xcb_window_t root, Resolver resolve, Reporter report);

    /// Selects raw button events of the master devices on the root (XInput 2.2) and reads the
    /// root's children's geometry and the buttons held now. False when the server lacks XInput 2.2.
    bool Start();
    bool IsStarted() const { return xinputOpcode != 0; }
    /// Looks at one event of the connection (any kind; what does not concern drags is ignored).
    void HandleEvent(const xcb_generic_event_t* event);

private:
    /// A root child's geometry as ConfigureNotify gives it: position, inner size, border width.
    struct Geometry
    {
        QRect rect;
        int border = 0;
        bool operator==(const Geometry& o) const { return rect == o.rect && border == o.border; }
    };

    void OnButton(bool press, quint32 button);
    void OnConfigure(xcb_window_t frame, const Geometry& now);
    void OnFrameGone(xcb_window_t frame);
    void Step(const Geometry& before, const Geometry& now);
    void End();
    /// The rectangle `GetWindowRect` gives for the target in `frame`.
    PlatformRect RectOf(const Geometry& frame) const;

    xcb_connection_t* connection;
    xcb_window_t root;
    Resolver resolve;
    Reporter report;
    quint8 xinputOpcode = 0;
    QHash<xcb_window_t, Geometry> geometries; // the root's children, as last configured
    quint32 buttons = 0;                      // bits of the held buttons 1 to 3
    QSet<xcb_window_t> ignored;               // frames found to be no target during this press
    xcb_window_t dragFrame = 0;               // the frame being dragged; 0 when none
    Target target;                            // what `dragFrame` holds
};
