// The drag watcher: raw button events of the master devices tell when the user holds a mouse
// button, and ConfigureNotify of the root's children tells which frame the window manager moves or
// resizes meanwhile. Both arrive while the window manager grabs the pointer.
#include "desktop/x11/X11DragWatcher.h"

#include "desktop/DragReportKind.h"

#include <xcb/xinput.h>

#include "desktop/x11/X11Reply.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
using VersionRequest = X11Pending<xcb_input_xi_query_version, xcb_input_xi_query_version_reply>;

// The buttons a window manager drags with; the wheel's presses (4 to 7) never end a drag.
constexpr quint32 kDragButtons = 3;
// How long the end of a drag waits for the window manager to let go of the pointer (and the begin
// of a resize for its answer), and how often it looks. A window manager handles the release within
// a frame or two; another client's grab that follows at once (a menu) is not waited out.
constexpr int kFinishTimeoutMs = 500;
constexpr int kProbeIntervalMs = 10;

quint32 ButtonBit(quint32 button)
{
    return button >= 1 && button <= kDragButtons ? 1u << (button - 1) : 0;
}
} // namespace

X11DragWatcher::X11DragWatcher(xcb_connection_t* c, xcb_window_t r, Resolver resolver, Reporter reporter)
    : connection(c), root(r), resolve(std::move(resolver)), report(std::move(reporter))
{
    probeTimer.setSingleShot(true);
    probeTimer.callOnTimeout([this] {
        switch (finishing) {
        case Finishing::Asking:
            AfterAnswer();
            break;
        case Finishing::Probing:
            Probe();
            break;
        case Finishing::Confirming:
            Finish();
            break;
        case Finishing::No:
            break;
        }
    });
    beginTimer.setSingleShot(true);
    beginTimer.callOnTimeout([this] { ReportBegin(false); });
}

X11DragWatcher::~X11DragWatcher()
{
    if (marker)
        xcb_destroy_window(connection, marker);
}

bool X11DragWatcher::IsResizeStep(const QRect& before, const QRect& now)
{
    if (before.size() == now.size())
        return false;
    const bool across = before.left() == now.left() || before.right() == now.right();
    const bool down = before.top() == now.top() || before.bottom() == now.bottom();
    return across && down;
}

bool X11DragWatcher::Start()
{
    if (IsStarted())
        return true;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (!extension || !extension->present)
        return false;
    // Raw events reach the root whatever grab is active only from XInput 2.1 on.
    VersionRequest version(connection, uint16_t(2), uint16_t(2));
    if (!version || version->major_version < 2 || (version->major_version == 2 && version->minor_version < 2))
        return false;

    struct
    {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
           XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE};
    const auto selectCookie = xcb_input_xi_select_events_checked(connection, root, 1, &mask.head);
    X11TreeRequest tree(connection, root);
    X11PointerRequest pointer(connection, root);
    if (X11Owned<xcb_generic_error_t> error(xcb_request_check(connection, selectCookie)); error)
        return false;

    // The children's geometry now, so that the first move of each shows as a change. Requests
    // first, replies after: one round-trip for all of them.
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        std::vector<X11GeometryRequest> requests;
        requests.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            requests.emplace_back(connection, children[i]);
        for (int i = 0; i < count; ++i) {
            X11GeometryRequest& g = requests[size_t(i)];
            if (g)
                geometries.insert(children[i], Geometry{QRect(g->x, g->y, g->width, g->height), g->border_width});
        }
    }
    // A button already held when watching starts is released later: count it.
    if (pointer) {
        const quint16 held[kDragButtons] = {XCB_BUTTON_MASK_1, XCB_BUTTON_MASK_2, XCB_BUTTON_MASK_3};
        for (quint32 i = 0; i < kDragButtons; ++i) {
            if (pointer->mask & held[i])
                buttons |= 1u << i;
        }
    }
    // Never mapped, so never managed: the window manager passes its ConfigureRequests on to the
    // server unchanged, and the root's ConfigureNotify of it is the window manager's answer.
    marker = xcb_generate_id(connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, marker, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xinputOpcode = extension->major_opcode;
    return true;
}

void X11DragWatcher::HandleEvent(const xcb_generic_event_t* event)
{
    if (!IsStarted())
        return;
    switch (event->response_type & 0x7f) {
    case XCB_GE_GENERIC: {
        const auto* raw = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event);
        if (raw->extension != xinputOpcode)
            break;
        if (raw->event_type == XCB_INPUT_RAW_BUTTON_PRESS || raw->event_type == XCB_INPUT_RAW_BUTTON_RELEASE)
            OnButton(raw->event_type == XCB_INPUT_RAW_BUTTON_PRESS, raw->detail);
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        // Only the root's own notifications of its children: the clients' (selected elsewhere for
        // other purposes) and the window manager's synthetic ones to clients are not frames.
        const auto* c = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (event->response_type & 0x80)
            break;
        if (c->event != root) {
            // The dragged client's own notice: the window manager sized it after its frame.
            if (dragFrame && c->event == c->window && c->window == target.client) {
                heldSize = QSize(c->width, c->height);
                OnClientConfigured();
            }
            break;
        }
        if (c->window == root)
            break;
        if (c->window == marker)
            OnAnswer();
        else
            OnConfigure(c->window, Geometry{QRect(c->x, c->y, c->width, c->height), c->border_width});
        break;
    }
    case XCB_CREATE_NOTIFY: {
        const auto* c = reinterpret_cast<const xcb_create_notify_event_t*>(event);
        if (c->parent == root)
            geometries.insert(c->window, Geometry{QRect(c->x, c->y, c->width, c->height), c->border_width});
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* d = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (d->event == root)
            OnFrameGone(d->window);
        break;
    }
    case XCB_UNMAP_NOTIFY: {
        // A frame hidden mid-drag (its window minimised or closed) ends the drag.
        const auto* u = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
        if (u->event == root && u->window == dragFrame)
            End();
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (p->window == marker)
            OnMarker(p);
        break;
    }
    case XCB_REPARENT_NOTIFY: {
        // A window leaving the root is no frame any more; one arriving there has an unknown size
        // until its next ConfigureNotify.
        const auto* r = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        if (r->event == root)
            OnFrameGone(r->window);
        break;
    }
    default:
        break;
    }
}

void X11DragWatcher::OnButton(bool press, quint32 button)
{
    const quint32 bit = ButtonBit(button);
    if (!bit)
        return;
    if (press) {
        if (buttons == 0) {
            // A new press: the last drag is over, whatever the window manager still does with it.
            StopFinishing();
            lastDragged = 0;
            ignored.clear();
            stillChanges.clear();
            // Where the pointer is as the press is handled, asked now and read when a frame changes.
            pressPointer = X11PointerRequest(connection, root);
            xcb_flush(connection);
            moved = false;
        }
        buttons |= bit;
        return;
    }
    buttons &= ~bit;
    if (buttons == 0)
        StartFinishing();
}

void X11DragWatcher::OnConfigure(xcb_window_t frame, const Geometry& now)
{
    const auto known = geometries.constFind(frame);
    if (known == geometries.constEnd()) {
        // No earlier geometry to compare with: this one is the reference.
        geometries.insert(frame, now);
        return;
    }
    const Geometry before = *known;
    geometries.insert(frame, now);
    // A restacking alone or a window placed by a program is no drag; what the window manager does
    // as it finishes a drag after the release belongs to it. Frames may be override-redirect
    // (some window managers make them so); a menu or drag icon under the pointer is one too, and
    // holds no managed window, so the resolver turns it away.
    if (before == now || (buttons == 0 && finishing == Finishing::No))
        return;
    if (dragFrame != 0) {
        if (frame == dragFrame)
            Step(before, now);
        return;
    }
    if (ignored.contains(frame))
        return;
    // After the release, only a move begins a drag: an outline the window manager moved is
    // applied now, while a window that resizes itself when clicked is no drag.
    if (buttons == 0 && before.rect.size() != now.rect.size())
        return;
    const Target found = resolve(frame);
    if (found.client == 0) {
        ignored.insert(frame);
        return;
    }
    if (ownChanges.contains(found.client))
        return; // the program's own placement, while the user happens to hold a button
    if (buttons != 0 && !PointerMoved()) {
        // A window manager drags only once the pointer moved after the press: a window that
        // changes while the pointer stands still does so itself (a client that resizes itself
        // when pressed). Where it was first is kept, should a drag of it begin after all (the
        // pointer may have moved before its place at the press was read).
        if (!stillChanges.contains(frame))
            stillChanges.insert(frame, before);
        return;
    }
    dragFrame = frame;
    target = found;
    lastStep = -1;
    const Geometry first = stillChanges.value(frame, before);
    if (first.border != now.border || IsResizeStep(first.rect, now.rect)) {
        // The margins were measured while the window manager resizes, perhaps between its sizing
        // the frame and the client: they may not fit the frame the drag began with. It handles a
        // question only once done with what came before, so the sizes the server shows as it
        // answers fit each other: the begin report waits for that answer. The client's size is
        // followed from here on through its ConfigureNotify.
        beginFrame = first;
        heldSize = found.held;
        Ask();
        beginQuestion = asked;
        beginTimer.start(kFinishTimeoutMs); // a window manager that does not answer is not waited for
    } else {
        report(DragBegins, ResizingInfo{RectOf(first), target.client});
    }
    Step(before, now);
}

bool X11DragWatcher::PointerMoved()
{
    if (moved)
        return true;
    const xcb_query_pointer_reply_t* atPress = pressPointer.get();
    X11PointerRequest now(connection, root);
    // Without both places there are no grounds to refuse a drag. The raw motion events of
    // XInput would miss the pointer's warps, which move it for window managers just the same.
    moved = !atPress || !now || now->root_x != atPress->root_x || now->root_y != atPress->root_y;
    return moved;
}

void X11DragWatcher::Step(const Geometry& before, const Geometry& now)
{
    if (!dragFrame)
        return; // ended by a listener of the begin report
    const bool resized = before.border != now.border || IsResizeStep(before.rect, now.rect);
    if (before.rect.size() != now.rect.size() || !target.IsConsistent()) {
        // The frame's decorations may change with its size when the window manager changes its
        // state (a maximised frame loses its borders), and a window manager may size the client a
        // moment after the frame: the margins are measured again, and kept once they fit (a frame
        // never is smaller than what it holds). While the user resizes, the decorations stay, and
        // margins that grew only show a client not yet sized: they are kept only when they shrank
        // (those measured at the begin may have grown so).
        const Target fresh = resolve(dragFrame);
        const bool grew = fresh.left > target.left || fresh.top > target.top || fresh.right > target.right ||
                          fresh.bottom > target.bottom;
        if (fresh.client == target.client && fresh.IsConsistent() && (!resized || !grew || !target.IsConsistent()))
            target = fresh;
    }
    lastStep = resized ? DragResizeStep : DragMoveStep;
    if (!beginQuestion)
        report(lastStep, ResizingInfo{RectOf(now), target.client});
}

void X11DragWatcher::OnClientConfigured()
{
    // Some window managers size the client a moment after the frame, and margins measured in
    // between came out too large: the reports fall behind the window until the next step, which
    // never comes when the pointer rests. Measured again now, the last step is told again where
    // they shrank (grown ones would only show a client sized before its frame, as others do).
    const Target fresh = resolve(dragFrame);
    const bool shrank = fresh.left <= target.left && fresh.top <= target.top && fresh.right <= target.right &&
                        fresh.bottom <= target.bottom &&
                        (fresh.left != target.left || fresh.top != target.top || fresh.right != target.right ||
                         fresh.bottom != target.bottom);
    if (fresh.client != target.client || !fresh.IsConsistent() || !(shrank || !target.IsConsistent()))
        return;
    target = fresh;
    if (lastStep >= 0 && !beginQuestion)
        report(lastStep, ResizingInfo{RectOf(geometries.value(dragFrame)), target.client});
}

void X11DragWatcher::ReportBegin(bool atAnswer)
{
    beginQuestion = 0;
    beginTimer.stop();
    if (!dragFrame)
        return;
    if (atAnswer) {
        // The frame's size as the window manager answered is the last one its ConfigureNotify told
        // before the answer, and the client's likewise: the margins follow from them. Only the
        // sizes change while the user resizes, so what else was measured still holds.
        const Geometry frame = geometries.value(dragFrame);
        const QSize outer = frame.rect.size() + QSize(2 * frame.border, 2 * frame.border);
        Target settled = target;
        settled.right += outer.width() - target.frame.width() - (heldSize.width() - target.held.width());
        settled.bottom += outer.height() - target.frame.height() - (heldSize.height() - target.held.height());
        settled.frame = outer;
        settled.held = heldSize;
        if (settled.IsConsistent())
            target = settled;
    }
    report(DragBegins, ResizingInfo{RectOf(beginFrame), target.client});
    if (dragFrame && lastStep >= 0)
        report(lastStep, ResizingInfo{RectOf(geometries.value(dragFrame)), target.client});
}

void X11DragWatcher::OnFrameGone(xcb_window_t frame)
{
    if (frame == dragFrame)
        End();
    geometries.remove(frame);
    ignored.remove(frame);
    stillChanges.remove(frame);
}

void X11DragWatcher::OwnChangeBegins(xcb_window_t client)
{
    ++ownChanges[client];
}

void X11DragWatcher::OwnChangeEnds(xcb_window_t client)
{
    if (!marker) {
        ownChanges.remove(client);
        return;
    }
    // The window manager has carried the change out (or given up waiting for it) by now: what it
    // did comes before this fence in the order of events.
    ownFences.enqueue(client);
    SendFence();
}

void X11DragWatcher::SendFence()
{
    // Appending nothing changes nothing but still makes the server report the property.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, marker, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection);
}

void X11DragWatcher::OnMarker(const xcb_property_notify_event_t* p)
{
    if (p->atom == XCB_ATOM_WM_NAME && !ownFences.isEmpty()) {
        const xcb_window_t client = ownFences.dequeue();
        if (--ownChanges[client] <= 0)
            ownChanges.remove(client);
    }
}

void X11DragWatcher::OnAnswer()
{
    ++answered;
    if (beginQuestion && answered >= beginQuestion)
        ReportBegin(true);
    if (answered < asked)
        return;
    if (finishing == Finishing::Asking)
        AfterAnswer();
    else if (finishing == Finishing::Confirming)
        Finish();
}

void X11DragWatcher::Ask()
{
    ++asked;
    // Another width each time, or the server would report no change.
    const uint32_t width = 1 + asked % 2;
    xcb_configure_window(connection, marker, XCB_CONFIG_WINDOW_WIDTH, &width);
    xcb_flush(connection);
}

void X11DragWatcher::StartFinishing()
{
    // The window manager handles the release before a question asked after it: what it does to
    // the frame as it finishes (an outline move applied, a window tiled at an edge) arrives first.
    if (!marker) {
        StopFinishing();
        return;
    }
    Ask();
    finishing = Finishing::Asking;
    probing.start();
    probeTimer.start(kFinishTimeoutMs); // a window manager that does not answer in time is not waited for
}

void X11DragWatcher::AfterAnswer()
{
    // Some window managers answer while they still hold the pointer: mutter handles input later,
    // and xfwm4 may answer from within its move loop, after the release but before it lands the
    // outline. Until they let go of the pointer, the release may still move the frame, even when
    // nothing moved while the button was held.
    probeTimer.stop();
    finishing = Finishing::Probing;
    Probe();
}

void X11DragWatcher::Probe()
{
    if (finishing != Finishing::Probing)
        return;
    // A grab on a window that is not shown never succeeds, so the pointer is never taken from
    // anyone: the server first says whether another client holds it, and only then that the
    // window cannot be grabbed.
    X11Pending<xcb_grab_pointer, xcb_grab_pointer_reply> grab(connection, uint8_t(0), marker, uint16_t(0),
                                                              uint8_t(XCB_GRAB_MODE_ASYNC),
                                                              uint8_t(XCB_GRAB_MODE_ASYNC), xcb_window_t(XCB_NONE),
                                                              xcb_cursor_t(XCB_NONE), xcb_timestamp_t(XCB_CURRENT_TIME));
    if (grab && grab->status == XCB_GRAB_STATUS_SUCCESS)
        xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    const bool held = grab && (grab->status == XCB_GRAB_STATUS_ALREADY_GRABBED || grab->status == XCB_GRAB_STATUS_FROZEN);
    if (held && probing.elapsed() < kFinishTimeoutMs) {
        probeTimer.start(kProbeIntervalMs);
        return;
    }
    // Let go: the window manager has left the loop in which it held the pointer. What it does on
    // leaving it (landing an outline) comes before its answer to a question asked now.
    Ask();
    finishing = Finishing::Confirming;
    probeTimer.start(kFinishTimeoutMs);
}

void X11DragWatcher::Finish()
{
    if (dragFrame) {
        // Where the frame is now is where the drag ended. Read from the server, since the frame's
        // last ConfigureNotify may still wait to be handled.
        X11GeometryRequest now(connection, dragFrame);
        if (now)
            geometries.insert(dragFrame, Geometry{QRect(now->x, now->y, now->width, now->height), now->border_width});
        // The window manager has settled the client too by now: margins measured while it lagged
        // behind the frame are measured again.
        const Target fresh = resolve(dragFrame);
        if (fresh.client == target.client && fresh.IsConsistent())
            target = fresh;
    }
    StopFinishing();
}

void X11DragWatcher::StopFinishing()
{
    probeTimer.stop();
    probing.invalidate();
    finishing = Finishing::No;
    End();
}

void X11DragWatcher::End()
{
    if (beginQuestion)
        ReportBegin(false);
    if (!dragFrame)
        return;
    const ResizingInfo info{RectOf(geometries.value(dragFrame)), target.client};
    dragFrame = 0;
    lastDragged = target.client;
    target = Target();
    report(DragEnds, info);
}

PlatformRect X11DragWatcher::RectOf(const Geometry& frame) const
{
    // The frame's outer rectangle includes its border; the platform rectangle's right and bottom
    // edges are exclusive. Margins measured while the window manager had sized the client but not
    // yet the frame come out negative; no frame is smaller than what it holds, so they count as none.
    const QRect outer = frame.rect.adjusted(0, 0, 2 * frame.border, 2 * frame.border);
    const int left = std::max(0, target.left), top = std::max(0, target.top), right = std::max(0, target.right),
              bottom = std::max(0, target.bottom);
    return PlatformRect{outer.left() + left, outer.top() + top, outer.left() + outer.width() - right,
                        outer.top() + outer.height() - bottom};
}
