// Follows the user's drags of other applications' top-level windows through the window manager and
// reports their begin, each move or resize step, and their end.
#pragma once

#include "desktop/ResizingInfo.h"

#include <QElapsedTimer>
#include <QHash>
#include <QQueue>
#include <QRect>
#include <QSet>
#include <QTimer>

#include <functional>

#include <xcb/xcb.h>

#include "desktop/x11/X11Reply.h"

class X11DragWatcher
{
public:
    /// The window a top-level frame (a child of the root) holds, with the margins from the frame's
    /// outer rectangle to the rectangle `GetWindowRect` reports for that window (positive inwards).
    struct Target
    {
        xcb_window_t client = 0; // 0: the frame holds no window whose drags are reported
        int left = 0, top = 0, right = 0, bottom = 0;
        QSize frame, held; // the sizes measured: the frame's with its border, and its window's
        /// False when measured while the window manager had sized the frame but not yet the
        /// client: the margins then come out negative.
        bool IsConsistent() const { return left >= 0 && top >= 0 && right >= 0 && bottom >= 0; }
    };
    /// Answers the target of a frame; asked once per frame and button press, when the frame moves.
    using Resolver = std::function<Target(xcb_window_t frame)>;
    /// Receives a report: 0 resize step, 1 begins, 2 ends, 3 move step.
    using Reporter = std::function<void(int kind, const ResizingInfo& info)>;

    /// A watcher on `connection`, whose events the owner feeds to `HandleEvent`. The owner's root
    /// event mask must include SubstructureNotify.
    X11DragWatcher(xcb_connection_t* connection, xcb_window_t root, Resolver resolve,
                   Reporter report);
    ~X11DragWatcher();
    X11DragWatcher(const X11DragWatcher&) = delete;
    X11DragWatcher& operator=(const X11DragWatcher&) = delete;

    /// Selects raw button events of the master devices on the root (XInput 2.2) and reads the
    /// root's children's geometry and the buttons held now. False when the server lacks XInput 2.2.
    bool Start();
    bool IsStarted() const { return xinputOpcode != 0; }
    /// Looks at one event of the connection (any kind; what does not concern drags is ignored).
    void HandleEvent(const xcb_generic_event_t* event);

    /// Whether the last drag, which no press has followed yet, was of `client`.
    bool WasJustDragged(xcb_window_t client) const { return client != 0 && client == lastDragged; }

    /// The program itself is about to move, resize or restack `client`: what its frame does until
    /// `OwnChangeEnds` (in the order of events) is no drag.
    void OwnChangeBegins(xcb_window_t client);
    void OwnChangeEnds(xcb_window_t client);

    /// Whether a step from `before` to `now` (outer rectangles) resizes the window: its size changes
    /// and, across and down, an edge stays where it was, as the edges opposite the one the user
    /// drags do. A window manager that un-maximises a window as its drag begins changes its size
    /// and moves every edge: that is a move.
    static bool IsResizeStep(const QRect& before, const QRect& now);

private:
    /// A root child's geometry as ConfigureNotify gives it: position, inner size, border width.
    struct Geometry
    {
        QRect rect;
        int border = 0;
        bool operator==(const Geometry& o) const { return rect == o.rect && border == o.border; }
    };
    /// After the buttons went up, the window manager finishes the drag: an outline move lands only
    /// now, edge tiling happens now, and some window managers handle the release after requests
    /// sent later. The drag ends once it has answered a question, let go of the pointer, and
    /// answered a question asked after that.
    enum class Finishing { No, Asking, Probing, Confirming };

    void OnButton(bool press, quint32 button);
    void OnConfigure(xcb_window_t frame, const Geometry& now);
    void OnFrameGone(xcb_window_t frame);
    void OnMarker(const xcb_property_notify_event_t* p);
    void OnAnswer();
    /// Whether the pointer has moved since the press (asked of the server until it has).
    bool PointerMoved();
    void Step(const Geometry& before, const Geometry& now);
    /// Asks the window manager a question: it answers once it has handled what came before.
    void Ask();
    void StartFinishing();
    void AfterAnswer();
    /// Looks whether another client holds the pointer, without taking it. Once it is free (or
    /// after a time-out), asks the last question.
    void Probe();
    /// Ends the drag, where the server shows the frame.
    void Finish();
    /// Marks the place in the order of events where the program's own change ended.
    void SendFence();
    void StopFinishing();
    void End();
    /// Measures the margins again once the dragged client was sized, and tells the step again.
    void OnClientConfigured();
    /// Tells the begin held back for the window manager's answer, and the last step after it. At
    /// its answer (`atAnswer`), the margins are taken from the sizes the server showed then.
    void ReportBegin(bool atAnswer);
    /// The rectangle `GetWindowRect` gives for the target in `frame`.
    PlatformRect RectOf(const Geometry& frame) const;

    xcb_connection_t* connection;
    xcb_window_t root;
    Resolver resolve;
    Reporter report;
    quint8 xinputOpcode = 0;
    QHash<xcb_window_t, Geometry> geometries; // the root's children, as last configured
    quint32 buttons = 0;                      // bits of the held buttons 1 to 3
    X11PointerRequest pressPointer;           // the pointer as the press was handled
    bool moved = true;                        // whether the pointer has moved since the press
    QHash<xcb_window_t, Geometry> stillChanges; // frames changed before it moved: where they were
    QSet<xcb_window_t> ignored;               // frames found to be no target during this press
    xcb_window_t dragFrame = 0;               // the frame being dragged; 0 when none
    Target target;                            // what `dragFrame` holds
    int lastStep = -1;                        // the kind of the drag's last step; -1 before one
    xcb_window_t lastDragged = 0;             // the client of the last drag, until the next press
    Geometry beginFrame;                      // where the frame was as a resize began
    quint64 beginQuestion = 0;                // the question its begin report waits for; 0: none
    QSize heldSize;                           // the dragged client's size, as the server last told it
    QTimer beginTimer;

    // Our own never-mapped window: the window manager answers questions on it, and its property
    // changes mark a place in the order of events.
    xcb_window_t marker = 0;
    QHash<xcb_window_t, int> ownChanges; // clients the program is changing now, and how often
    QQueue<xcb_window_t> ownFences;      // whose change each fence sent and not yet seen ends
    Finishing finishing = Finishing::No;
    quint64 asked = 0, answered = 0;     // questions about the end of a drag
    QTimer probeTimer;
    QElapsedTimer probing;
};
