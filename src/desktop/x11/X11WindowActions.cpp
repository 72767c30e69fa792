// Moving, restacking, minimising, maximising and activating other clients' windows.
#include "desktop/x11/X11WindowActions.h"

#include "desktop/x11/X11EventPump.h"
#include "desktop/x11/X11FrameArithmetic.h"
#include "desktop/x11/X11Properties.h"
#include "desktop/x11/X11Reply.h"
#include "desktop/x11/X11WindowReader.h"

#include <functional>

namespace {
// _NET_WM_STATE actions, and the source indication of a pager: the window manager obeys it at once.
constexpr quint32 kStateRemove = 0;
constexpr quint32 kStateAdd = 1;
constexpr quint32 kSourcePager = 2;
// _NET_MOVERESIZE_WINDOW: NorthWest gravity, x, y, width and height given, from a pager.
constexpr quint32 kMoveResizeFlags = 1 | 0xF << 8 | kSourcePager << 12;
constexpr quint32 kRestackAbove = 0;
constexpr quint32 kRestackBelow = 1;
constexpr quint32 kIconicState = 3;
// How long an action waits for the window manager to carry it out.
constexpr int kWindowManagerTimeoutMs = 300;

xcb_window_t WindowOf(const xcb_generic_event_t* e, quint8 type)
{
    if ((e->response_type & 0x7f) != type)
        return XCB_WINDOW_NONE;
    switch (type) {
    case XCB_CONFIGURE_NOTIFY:
        return reinterpret_cast<const xcb_configure_notify_event_t*>(e)->window;
    case XCB_PROPERTY_NOTIFY:
        return reinterpret_cast<const xcb_property_notify_event_t*>(e)->window;
    case XCB_DESTROY_NOTIFY:
        return reinterpret_cast<const xcb_destroy_notify_event_t*>(e)->window;
    default:
        return XCB_WINDOW_NONE;
    }
}
} // namespace

X11WindowActions::X11WindowActions(xcb_connection_t* c, xcb_window_t r, const X11Atoms& a, X11EventPump& p,
                                   X11WindowReader& windowReader)
    : connection(c), root(r), atoms(a), pump(p), reader(windowReader)
{
}

void X11WindowActions::Follow(xcb_window_t window)
{
    if (followed.contains(window))
        return;
    // The window's own mask of this client: its moves (incl. the window manager's synthetic
    // ConfigureNotify), its state properties and its end. Other clients' masks are separate.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    followed.insert(window);
}

void X11WindowActions::Observe(const xcb_generic_event_t* event)
{
    if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY)
        followed.remove(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
}

void X11WindowActions::SendRootMessage(xcb_window_t window, X11Atom type, quint32 d0, quint32 d1, quint32 d2,
                                       quint32 d3, quint32 d4)
{
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = window;
    m.type = atoms[type];
    m.data.data32[0] = d0;
    m.data.data32[1] = d1;
    m.data.data32[2] = d2;
    m.data.data32[3] = d3;
    m.data.data32[4] = d4;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
}

void X11WindowActions::AwaitWindowManager(xcb_window_t window, quint8 type, const std::function<bool()>& done)
{
    pump.Await([&](const xcb_generic_event_t* e) { return WindowOf(e, type) == window; },
               [&](const xcb_generic_event_t* e) { return WindowOf(e, XCB_DESTROY_NOTIFY) == window; }, done,
               kWindowManagerTimeoutMs);
}

bool X11WindowActions::SetWindowPos(xcb_window_t window, WindowHandle insertAfter, int x, int y, int width,
                                    int height)
{
    // The size hints decide the size the client will get; asked together with the extents.
    X11PropertyRequest hintsRequest(connection, uint8_t(0), window, xcb_atom_t(XCB_ATOM_WM_NORMAL_HINTS),
                                    xcb_atom_t(XCB_ATOM_WM_SIZE_HINTS), 0u, 18u);
    X11WindowReader::PendingExtents extents(connection, window, atoms);
    if (!reader.IsManaged(window))
        return false;
    X11Extents frame, shadow;
    extents.Read(frame, shadow);
    X11SizeHints hints;
    X11ReadSizeHints(hintsRequest.get(), hints);
    Follow(window);
    // Restack first: the window manager handles requests in order, so once the move is done the
    // restack is too. It ignores the sibling: Above means top, Below bottom; neither activates.
    const bool below = insertAfter != kInsertAfterTop;
    SendRootMessage(window, NetRestackWindow, kSourcePager, insertAfter > kInsertAfterBottom ? insertAfter : 0,
                    below ? kRestackBelow : kRestackAbove);
    // The frame extents change with the state (a window just un-maximised may still publish the
    // maximised ones): when they change while we wait, the request is sent once more with fresh ones.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0)
            reader.ReadExtents(window, frame, shadow);
        // With NorthWest gravity the position is the frame's; the size is the client's.
        const QSize client = ClientSizeFor(QSize(width, height), frame, shadow);
        SendRootMessage(window, NetMoveresizeWindow, kMoveResizeFlags, quint32(x - shadow.left),
                        quint32(y - shadow.top), quint32(client.width()), quint32(client.height()));
        // The frame the window manager will give: the position exact, the size the hints allow.
        const QSize granted = GrantedClientSize(hints, client);
        const PlatformRect target = OuterRect(QRect(QPoint(0, 0), granted), frame, shadow);
        const PlatformRect expected{x, y, x + target.Width(), y + target.Height()};
        bool gone = false, stale = false, placed = false;
        AwaitWindowManager(window, XCB_CONFIGURE_NOTIFY, [&] {
            PlatformRect now;
            X11Extents nowFrame, nowShadow;
            gone = !reader.OuterRect(window, now, nowFrame, nowShadow);
            stale = nowFrame != frame || nowShadow != shadow;
            placed = now == expected;
            return gone || stale || placed;
        });
        // Sent again only with fresh extents; a frame the window manager holds elsewhere stays there.
        if (gone || placed || !stale)
            break;
    }
    return !pump.ConnectionBroken();
}

bool X11WindowActions::ShowWindow(xcb_window_t window, quint32 command)
{
    if (!reader.IsManaged(window))
        return false;
    Follow(window);
    const quint32 before = reader.ShowState(window);
    const bool wasMaximized = reader.IsMaximized(window);
    PlatformRect rectBefore;
    X11Extents frame, shadow;
    reader.OuterRect(window, rectBefore, frame, shadow);
    quint32 wanted = before;
    switch (command) {
    case kShowNormal:
        wanted = kShowNormal;
        if (before == kShowMinimized) {
            // Removing HIDDEN maps the window without activating it (mapping it would).
            SendRootMessage(window, NetWmState, kStateRemove, atoms[NetWmStateHidden], 0, kSourcePager);
        }
        SendRootMessage(window, NetWmState, kStateRemove, atoms[NetWmStateMaximizedVert],
                        atoms[NetWmStateMaximizedHorz], kSourcePager);
        break;
    case kShowMinimized:
    case kMinimize:
        wanted = kShowMinimized;
        SendRootMessage(window, WmChangeState, kIconicState);
        break;
    case kShowMaximized:
        wanted = kShowMaximized;
        if (before == kShowMinimized)
            SendRootMessage(window, NetWmState, kStateRemove, atoms[NetWmStateHidden], 0, kSourcePager);
        SendRootMessage(window, NetWmState, kStateAdd, atoms[NetWmStateMaximizedVert], atoms[NetWmStateMaximizedHorz],
                        kSourcePager);
        break;
    default:
        break;
    }
    // Entering or leaving the maximised state also moves the frame, a little after the state changed.
    const bool resizes = wanted != kShowMinimized && wasMaximized != (wanted == kShowMaximized);
    if (wanted != before || resizes) {
        AwaitWindowManager(window, XCB_PROPERTY_NOTIFY, [&] {
            PlatformRect now;
            X11Extents nowFrame, nowShadow;
            return reader.ShowState(window) == wanted &&
                   (!resizes || !reader.OuterRect(window, now, nowFrame, nowShadow) || now != rectBefore);
        });
    } else {
        xcb_flush(connection);
    }
    return true;
}

bool X11WindowActions::BringToFront(xcb_window_t window)
{
    if (!reader.IsManaged(window))
        return false;
    SendRootMessage(window, NetActiveWindow, kSourcePager, XCB_CURRENT_TIME, 0);
    xcb_flush(connection);
    return true;
}
