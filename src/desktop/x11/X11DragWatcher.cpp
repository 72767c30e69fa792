// The drag watcher: raw button events of the master devices tell when the user holds a mouse
// button, and ConfigureNotify of the root's children tells which frame the window manager moves or
// resizes meanwhile. Both arrive while the window manager grabs the pointer.
#include "desktop/x11/X11DragWatcher.h"

#include "desktop/DragReportKind.h"

#include <xcb/xinput.h>

#include "desktop/x11/X11Reply.h"

#include <utility>
#include <vector>

namespace {
using VersionRequest = X11Pending<xcb_input_xi_query_version, xcb_input_xi_query_version_reply>;

// The buttons a window manager drags with; the wheel's presses (4 to 7) never end a drag.
constexpr quint32 kDragButtons = 3;

quint32 ButtonBit(quint32 button)
{
    return button >= 1 && button <= kDragButtons ? 1u << (button - 1) : 0;
}
} // namespace

X11DragWatcher::X11DragWatcher(xcb_connection_t* c, xcb_window_t r, Resolver resolver, Reporter reporter)
    : connection(c), root(r), resolve(std::move(resolver)), report(std::move(reporter))
{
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
        if (c->event == root && c->window != root && !(event->response_type & 0x80))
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
        buttons |= bit;
        return;
    }
    buttons &= ~bit;
    if (buttons == 0) {
        End();
        ignored.clear();
    }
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
    // A restacking alone or a window placed by a program is no drag. Frames may be override-redirect
    // (some window managers make them so); a menu or drag icon under the pointer is one too, and
    // holds no managed window, so the resolver turns it away.
    if (before == now || buttons == 0)
        return;
    if (dragFrame != 0) {
        if (frame == dragFrame)
            Step(before, now);
        return;
    }
    if (ignored.contains(frame))
        return;
    const Target found = resolve(frame);
    if (found.client == 0) {
        ignored.insert(frame);
        return;
    }
    dragFrame = frame;
    target = found;
    report(DragBegins, ResizingInfo{RectOf(before), target.client});
    Step(before, now);
}

void X11DragWatcher::Step(const Geometry& before, const Geometry& now)
{
    if (!dragFrame)
        return; // ended by a listener of the begin report
    const bool resized = before.rect.size() != now.rect.size() || before.border != now.border;
    report(resized ? DragResizeStep : DragMoveStep, ResizingInfo{RectOf(now), target.client});
}

void X11DragWatcher::OnFrameGone(xcb_window_t frame)
{
    if (frame == dragFrame)
        End();
    geometries.remove(frame);
    ignored.remove(frame);
}

void X11DragWatcher::End()
{
    if (!dragFrame)
        return;
    const ResizingInfo info{RectOf(geometries.value(dragFrame)), target.client};
    dragFrame = 0;
    target = Target();
    report(DragEnds, info);
}

PlatformRect X11DragWatcher::RectOf(const Geometry& frame) const
{
    // The frame's outer rectangle includes its border; the platform rectangle's right and bottom
    // edges are exclusive.
    const QRect outer = frame.rect.adjusted(0, 0, 2 * frame.border, 2 * frame.border);
    return PlatformRect{outer.left() + target.left, outer.top() + target.top,
                        outer.left() + outer.width() - target.right, outer.top() + outer.height() - target.bottom};
}
