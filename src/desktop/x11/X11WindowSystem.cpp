// The X11 backend: EWMH requests to the window manager, property reads, and the event boundary.
#include "desktop/x11/X11WindowSystem.h"

#include "desktop/DetachedProcess.h"
#include "desktop/x11/X11KeyGrabber.h"
#include "desktop/x11/X11VirtualKeys.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSize>
#include <QSocketNotifier>

#include <xcb/randr.h>
#include <xcb/res.h>
#include <xcb/xcb_icccm.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include <poll.h>
#include <unistd.h>

namespace {
struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// Every atom the backend uses, interned together at start-up.
enum AtomId {
    NetClientListStacking,
    NetClientList,
    NetActiveWindow,
    NetWmName,
    NetWmPid,
    NetWmState,
    NetWmStateHidden,
    NetWmStateMaximizedVert,
    NetWmStateMaximizedHorz,
    NetWmWindowType,
    NetWmWindowTypeDock,
    NetWmWindowTypeDesktop,
    NetFrameExtents,
    GtkFrameExtents,
    NetMoveresizeWindow,
    NetRestackWindow,
    NetWmStrutPartial,
    NetWmStrut,
    WmChangeState,
    Utf8String,
    AtomCount
};
const char* const kAtomNames[AtomCount] = {
    "_NET_CLIENT_LIST_STACKING", "_NET_CLIENT_LIST", "_NET_ACTIVE_WINDOW", "_NET_WM_NAME", "_NET_WM_PID",
    "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
    "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_FRAME_EXTENTS",
    "_GTK_FRAME_EXTENTS", "_NET_MOVERESIZE_WINDOW", "_NET_RESTACK_WINDOW", "_NET_WM_STRUT_PARTIAL",
    "_NET_WM_STRUT", "WM_CHANGE_STATE", "UTF8_STRING"};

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

constexpr int kMaxTitle = 255;
constexpr int kMaxClassName = 63;

// The client size a window manager grants for a requested one under the ICCCM size hints: within the
// minimum and maximum size, then the base size plus whole increments, rounded down. A missing base
// size is the minimum size and a missing minimum size the base size, as window managers read them.
QSize GrantedClientSize(const xcb_size_hints_t& hints, QSize requested)
{
    const bool hasMin = hints.flags & XCB_ICCCM_SIZE_HINT_P_MIN_SIZE;
    const bool hasBase = hints.flags & XCB_ICCCM_SIZE_HINT_BASE_SIZE;
    const bool hasMax = hints.flags & XCB_ICCCM_SIZE_HINT_P_MAX_SIZE;
    const bool hasInc =
        (hints.flags & XCB_ICCCM_SIZE_HINT_P_RESIZE_INC) && hints.width_inc > 0 && hints.height_inc > 0;
    const auto grant = [&](int size, int min, int base, int max, int inc) {
        const int minimum = hasMin ? min : hasBase ? base : 0;
        const int baseSize = hasBase ? base : hasMin ? min : 0;
        if (hasMax && max > 0)
            size = qMin(size, max);
        size = qMax(size, minimum);
        if (hasInc)
            size = baseSize + (size - baseSize) / inc * inc;
        return qMax(1, size);
    };
    return QSize(grant(requested.width(), hints.min_width, hints.base_width, hints.max_width, hints.width_inc),
                 grant(requested.height(), hints.min_height, hints.base_height, hints.max_height, hints.height_inc));
}
} // namespace

std::unique_ptr<WindowSystem> X11WindowSystem::Connect(QString& error)
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        error = QStringLiteral("Cannot connect to the X display \"%1\".").arg(qEnvironmentVariable("DISPLAY"));
        return nullptr;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.data) {
        xcb_disconnect(connection);
        error = QStringLiteral("The X display has no screen %1.").arg(screenNumber);
        return nullptr;
    }
    return std::unique_ptr<WindowSystem>(new X11WindowSystem(connection, it.data));
}

X11WindowSystem::X11WindowSystem(xcb_connection_t* c, xcb_screen_t* s) : connection(c), screen(s), root(s->root)
{
    InternAtoms();
    // Add to the root's mask: the active window and client list (properties), frames (structure).
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    grabber = std::make_unique<X11KeyGrabber>(connection, root);
    keySymbols = xcb_key_symbols_alloc(connection);
    xcb_flush(connection);

    notifier = new QSocketNotifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &X11WindowSystem::ProcessEvents);
    // The foreground window at start is reported too, from the event loop, once listeners are connected.
    QMetaObject::invokeMethod(this, &X11WindowSystem::ReadActiveWindow, Qt::QueuedConnection);
}

X11WindowSystem::~X11WindowSystem()
{
    for (xcb_generic_event_t* e : heldEvents)
        std::free(e);
    dragWatcher.reset();
    grabber.reset();
    if (keySymbols)
        xcb_key_symbols_free(keySymbols);
    delete notifier;
    xcb_disconnect(connection);
}

void X11WindowSystem::InternAtoms()
{
    // Two phases: every request first, then every reply, so that start-up costs one round-trip.
    xcb_intern_atom_cookie_t cookies[AtomCount];
    for (int i = 0; i < AtomCount; ++i)
        cookies[i] = xcb_intern_atom(connection, 0, strlen(kAtomNames[i]), kAtomNames[i]);
    atoms.resize(AtomCount);
    for (int i = 0; i < AtomCount; ++i) {
        Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms[i] = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
}

// ---- Events --------------------------------------------------------------------------------------

void X11WindowSystem::ProcessEvents()
{
    drainPosted = false;
    // Held events came off the connection before any event still queued there, also those that a
    // listener's request held meanwhile (a placement waiting for the window manager): they go first,
    // so that every event is handled in the server's order.
    while (true) {
        xcb_generic_event_t* e = heldEvents.isEmpty() ? xcb_poll_for_event(connection) : heldEvents.takeFirst();
        if (!e)
            break;
        HandleEvent(e);
        std::free(e);
    }
    ConnectionBroken();
}

void X11WindowSystem::HandleEvent(xcb_generic_event_t* event)
{
    if (dragWatcher)
        dragWatcher->HandleEvent(event);
    switch (event->response_type & 0x7f) {
    case 0:
        // An error of a request without reply: a window that vanished meanwhile. Nothing to do.
        break;
    case XCB_KEY_PRESS: {
        int id = 0;
        quint32 modifiers = 0;
        if (grabber->HandleKeyPress(reinterpret_cast<xcb_key_press_event_t*>(event), id, modifiers))
            emit HotkeyMessage(quint32(id), modifiers);
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        auto* p = reinterpret_cast<xcb_property_notify_event_t*>(event);
        if (p->window == root && p->atom == A(NetActiveWindow))
            ReadActiveWindow();
        break;
    }
    case XCB_DESTROY_NOTIFY:
        normalRects.remove(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
        followed.remove(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
        break;
    default:
        break;
    }
}

void X11WindowSystem::ReadActiveWindow()
{
    const QVector<quint32> active = Cardinals(root, NetActiveWindow, 1);
    const xcb_window_t window = active.isEmpty() ? 0 : active.first();
    // The window manager often writes None between two windows; our own windows do not count.
    if (window == 0 || window == lastForeground || ProcessIdOf(window) == quint32(getpid()))
        return;
    lastForeground = window;
    emit ForegroundChanged(window);
}

void X11WindowSystem::PostDrain()
{
    if (drainPosted)
        return;
    drainPosted = true;
    QMetaObject::invokeMethod(this, &X11WindowSystem::ProcessEvents, Qt::QueuedConnection);
}

bool X11WindowSystem::ConnectionBroken()
{
    if (!xcb_connection_has_error(connection))
        return false;
    if (!lostReported) {
        lostReported = true;
        notifier->setEnabled(false);
        // From the event loop, never from inside a caller's query.
        QMetaObject::invokeMethod(this, &WindowSystem::ConnectionLost, Qt::QueuedConnection);
    }
    return true;
}

void X11WindowSystem::FollowWindow(xcb_window_t window)
{
    if (followed.contains(window))
        return;
    // The window's own mask of this client: its moves (incl. the window manager's synthetic
    // ConfigureNotify), its state properties and its end. Other clients' masks are separate.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    followed.insert(window);
}

bool X11WindowSystem::AwaitWindowManager(xcb_window_t window, Reason reason, const std::function<bool()>& done,
                                         int timeoutMs)
{
    xcb_flush(connection);
    QDeadlineTimer deadline(timeoutMs);
    const int fd = xcb_get_file_descriptor(connection);
    bool seen = false;
    const auto hold = [&](xcb_generic_event_t* e) {
        const uint8_t type = e->response_type & 0x7f;
        if (reason == Reason::Configure && type == XCB_CONFIGURE_NOTIFY &&
            reinterpret_cast<xcb_configure_notify_event_t*>(e)->window == window)
            seen = true;
        if (reason == Reason::Property && type == XCB_PROPERTY_NOTIFY &&
            reinterpret_cast<xcb_property_notify_event_t*>(e)->window == window)
            seen = true;
        if (type == XCB_DESTROY_NOTIFY && reinterpret_cast<xcb_destroy_notify_event_t*>(e)->window == window)
            deadline = QDeadlineTimer(0);
        heldEvents.append(e);
    };
    while (!ConnectionBroken()) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(connection))
            hold(e);
        if (seen && done())
            break;
        if (deadline.hasExpired())
            break;
        // `done` reads replies, and xcb queues the events that came in with them: the socket no
        // longer shows those, so look at the queue before sleeping on the socket.
        if (xcb_generic_event_t* e = xcb_poll_for_queued_event(connection)) {
            hold(e);
            continue;
        }
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, int(qMax<qint64>(1, deadline.remainingTime())));
    }
    if (!heldEvents.isEmpty())
        PostDrain();
    return seen;
}

// ---- Reading windows -----------------------------------------------------------------------------

QVector<quint32> X11WindowSystem::Cardinals(xcb_window_t window, int atom, quint32 maxValues)
{
    QVector<quint32> values;
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, A(atom), XCB_GET_PROPERTY_TYPE_ANY, 0, maxValues),
        nullptr));
    PostDrain();
    if (!r || r->format != 32)
        return values;
    const auto* data = static_cast<const quint32*>(xcb_get_property_value(r.get()));
    const int n = xcb_get_property_value_length(r.get()) / 4;
    values.reserve(n);
    for (int i = 0; i < n; ++i)
        values.append(data[i]);
    return values;
}

QVector<WindowHandle> X11WindowSystem::TopLevelWindows()
{
    // The window manager's list runs bottom to top.
    const QVector<quint32> bottomFirst = Cardinals(root, NetClientListStacking, 1 << 16);
    QVector<WindowHandle> topFirst;
    topFirst.reserve(bottomFirst.size());
    for (int i = bottomFirst.size() - 1; i >= 0; --i)
        topFirst.append(bottomFirst[i]);
    return topFirst;
}

bool X11WindowSystem::InClientList(xcb_window_t window)
{
    return window != 0 && Cardinals(root, NetClientList, 1 << 16).contains(window);
}

bool X11WindowSystem::IsWindowVisible(WindowHandle window)
{
    // Managed by the window manager, minimised or not; withdrawn windows leave the list.
    return InClientList(window);
}

QString X11WindowSystem::WindowText(WindowHandle window)
{
    if (window == 0)
        return QString();
    const auto netCookie = xcb_get_property(connection, 0, window, A(NetWmName), A(Utf8String), 0, kMaxTitle);
    const auto wmCookie = xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                           kMaxTitle);
    Reply<xcb_get_property_reply_t> net(xcb_get_property_reply(connection, netCookie, nullptr));
    Reply<xcb_get_property_reply_t> wm(xcb_get_property_reply(connection, wmCookie, nullptr));
    PostDrain();
    QString title;
    if (net && net->format == 8 && xcb_get_property_value_length(net.get()) > 0) {
        title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(net.get())),
                                  xcb_get_property_value_length(net.get()));
    } else if (wm && wm->format == 8) {
        const auto* data = static_cast<const char*>(xcb_get_property_value(wm.get()));
        const int length = xcb_get_property_value_length(wm.get());
        title = wm->type == A(Utf8String) ? QString::fromUtf8(data, length) : QString::fromLatin1(data, length);
    }
    return title.left(kMaxTitle);
}

QString X11WindowSystem::ClassName(WindowHandle window)
{
    if (window == 0)
        return QString();
    const auto typeCookie =
        xcb_get_property(connection, 0, window, A(NetWmWindowType), XCB_ATOM_ATOM, 0, 16);
    const auto classCookie = xcb_icccm_get_wm_class(connection, window);
    Reply<xcb_get_property_reply_t> type(xcb_get_property_reply(connection, typeCookie, nullptr));
    xcb_icccm_get_wm_class_reply_t wmClass;
    const bool hasClass = xcb_icccm_get_wm_class_reply(connection, classCookie, &wmClass, nullptr);
    PostDrain();
    QString name;
    if (hasClass) {
        name = QString::fromLatin1(wmClass.class_name);
        xcb_icccm_get_wm_class_reply_wipe(&wmClass);
    }
    if (type && type->format == 32) {
        // Docks and the desktop stand in for the task bar and the desktop window of the filter.
        const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(type.get()));
        const int n = xcb_get_property_value_length(type.get()) / 4;
        for (int i = 0; i < n; ++i) {
            if (types[i] == A(NetWmWindowTypeDock))
                return QStringLiteral("Shell_TrayWnd");
            if (types[i] == A(NetWmWindowTypeDesktop))
                return QStringLiteral("Progman");
        }
    }
    return name.left(kMaxClassName);
}

bool X11WindowSystem::ReadExtents(xcb_window_t window, Extents& frame, Extents& shadow)
{
    const auto frameCookie =
        xcb_get_property(connection, 0, window, A(NetFrameExtents), XCB_ATOM_CARDINAL, 0, 4);
    const auto shadowCookie =
        xcb_get_property(connection, 0, window, A(GtkFrameExtents), XCB_ATOM_CARDINAL, 0, 4);
    Reply<xcb_get_property_reply_t> f(xcb_get_property_reply(connection, frameCookie, nullptr));
    Reply<xcb_get_property_reply_t> s(xcb_get_property_reply(connection, shadowCookie, nullptr));
    PostDrain();
    const auto read = [](xcb_get_property_reply_t* r, Extents& e) {
        if (!r || r->format != 32 || xcb_get_property_value_length(r) != 16)
            return;
        const auto* v = static_cast<const quint32*>(xcb_get_property_value(r));
        e = Extents{int(v[0]), int(v[1]), int(v[2]), int(v[3])};
    };
    read(f.get(), frame);
    read(s.get(), shadow);
    return f != nullptr;
}

bool X11WindowSystem::GetWindowRect(WindowHandle window, PlatformRect& rect)
{
    Extents frame, shadow;
    return ReadOuterRect(window, rect, frame, shadow);
}

bool X11WindowSystem::ReadOuterRect(xcb_window_t window, PlatformRect& rect, Extents& frame, Extents& shadow)
{
    if (window == 0)
        return false;
    // The client area in root coordinates, grown by the window manager's frame and shrunk by the
    // invisible shadow margins of a client-side-decorated window: the rectangle the user sees.
    const auto geometryCookie = xcb_get_geometry(connection, window);
    const auto translateCookie = xcb_translate_coordinates(connection, window, root, 0, 0);
    frame = shadow = Extents();
    ReadExtents(window, frame, shadow);
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    Reply<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(connection, translateCookie, nullptr));
    PostDrain();
    if (!g || !t)
        return false;
    const int left = t->dst_x, top = t->dst_y;
    rect.left = left - frame.left + shadow.left;
    rect.top = top - frame.top + shadow.top;
    rect.right = left + g->width + frame.right - shadow.right;
    rect.bottom = top + g->height + frame.bottom - shadow.bottom;
    return true;
}

quint32 X11WindowSystem::ShowStateOf(xcb_window_t window)
{
    const QVector<quint32> state = Cardinals(window, NetWmState);
    if (state.contains(A(NetWmStateHidden)))
        return kShowMinimized;
    if (state.contains(A(NetWmStateMaximizedVert)) && state.contains(A(NetWmStateMaximizedHorz)))
        return kShowMaximized;
    return kShowNormal;
}

bool X11WindowSystem::GetWindowPlacement(WindowHandle window, WindowPlacement& placement)
{
    PlatformRect rect;
    if (!GetWindowRect(window, rect))
        return false;
    placement.length = WindowPlacement::kLength;
    placement.flags = 0;
    placement.showCmd = ShowStateOf(window);
    placement.ptMinPosition = PlatformPoint{-1, -1};
    placement.ptMaxPosition = PlatformPoint{-1, -1};
    // The window manager does not publish the rectangle a maximised window returns to: the last
    // normal rectangle this program saw stands in for it.
    if (placement.showCmd == kShowMaximized)
        placement.rcNormalPosition = normalRects.value(window, rect);
    else
        normalRects.insert(window, placement.rcNormalPosition = rect);
    return true;
}

bool X11WindowSystem::IsResizable(WindowHandle window)
{
    if (window == 0)
        return false;
    xcb_size_hints_t hints;
    if (!xcb_icccm_get_wm_normal_hints_reply(connection, xcb_icccm_get_wm_normal_hints(connection, window), &hints,
                                             nullptr)) {
        // No hints at all: resizable, as long as the window exists.
        PlatformRect rect;
        return GetWindowRect(window, rect);
    }
    PostDrain();
    const bool bounded = (hints.flags & XCB_ICCCM_SIZE_HINT_P_MIN_SIZE) && (hints.flags & XCB_ICCCM_SIZE_HINT_P_MAX_SIZE);
    return !(bounded && hints.min_width == hints.max_width && hints.min_height == hints.max_height);
}

quint32 X11WindowSystem::ProcessIdOf(WindowHandle window)
{
    if (window == 0)
        return 0;
    // The X-Resource extension knows the pid of every local client, also of those without _NET_WM_PID.
    xcb_res_client_id_spec_t spec{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    const auto resCookie = xcb_res_query_client_ids(connection, 1, &spec);
    const QVector<quint32> pid = Cardinals(window, NetWmPid, 1);
    Reply<xcb_res_query_client_ids_reply_t> res(xcb_res_query_client_ids_reply(connection, resCookie, nullptr));
    if (!pid.isEmpty() && pid.first() != 0)
        return pid.first();
    if (!res)
        return 0;
    for (auto it = xcb_res_query_client_ids_ids_iterator(res.get()); it.rem; xcb_res_client_id_value_next(&it)) {
        if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) && it.data->length == 4)
            return *xcb_res_client_id_value_value(it.data);
    }
    return 0;
}

QString X11WindowSystem::ExecutablePathOfProcess(quint32 pid)
{
    if (pid == 0)
        return QString();
    return QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
}

QString X11WindowSystem::OwnExecutablePath()
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

// ---- Acting on windows ---------------------------------------------------------------------------

void X11WindowSystem::SendRootMessage(xcb_window_t window, int type, quint32 d0, quint32 d1, quint32 d2,
                                      quint32 d3, quint32 d4)
{
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = window;
    m.type = A(type);
    m.data.data32[0] = d0;
    m.data.data32[1] = d1;
    m.data.data32[2] = d2;
    m.data.data32[3] = d3;
    m.data.data32[4] = d4;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
}

bool X11WindowSystem::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width,
                                   int height)
{
    if (!InClientList(window))
        return false;
    FollowWindow(window);
    // Restack first: the window manager handles requests in order, so once the move is done the
    // restack is too. It ignores the sibling: Above means top, Below bottom; neither activates.
    const bool below = insertAfter != kInsertAfterTop;
    SendRootMessage(window, NetRestackWindow, kSourcePager, insertAfter > kInsertAfterBottom ? insertAfter : 0,
                    below ? kRestackBelow : kRestackAbove);
    // Asked early, read after the extents: the client's size hints decide the size it will get.
    const auto hintsCookie = xcb_icccm_get_wm_normal_hints(connection, window);
    xcb_size_hints_t hints{};
    // The frame extents change with the state (a window just un-maximised may still publish the
    // maximised ones): when they change while we wait, the request is sent once more with fresh ones.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Extents frame, shadow;
        ReadExtents(window, frame, shadow);
        if (attempt == 0 && !xcb_icccm_get_wm_normal_hints_reply(connection, hintsCookie, &hints, nullptr))
            hints = xcb_size_hints_t{};
        // With NorthWest gravity the position is the frame's; the size is the client's.
        const int clientWidth = qMax(1, width - frame.left - frame.right + shadow.left + shadow.right);
        const int clientHeight = qMax(1, height - frame.top - frame.bottom + shadow.top + shadow.bottom);
        SendRootMessage(window, NetMoveresizeWindow, kMoveResizeFlags, quint32(x - shadow.left),
                        quint32(y - shadow.top), quint32(clientWidth), quint32(clientHeight));
        // The frame the window manager will give: the position exact, the size the hints allow.
        const QSize granted = GrantedClientSize(hints, QSize(clientWidth, clientHeight));
        const PlatformRect expected{x, y,
                                    x + granted.width() + frame.left + frame.right - shadow.left - shadow.right,
                                    y + granted.height() + frame.top + frame.bottom - shadow.top - shadow.bottom};
        bool gone = false, stale = false, placed = false;
        AwaitWindowManager(window, Reason::Configure,
                           [&] {
                               PlatformRect now;
                               Extents nowFrame, nowShadow;
                               gone = !ReadOuterRect(window, now, nowFrame, nowShadow);
                               stale = nowFrame != frame || nowShadow != shadow;
                               placed = now == expected;
                               return gone || stale || placed;
                           },
                           kWindowManagerTimeoutMs);
        // Sent again only with fresh extents; a frame the window manager holds elsewhere stays there.
        if (gone || placed || !stale)
            break;
    }
    return !ConnectionBroken();
}

bool X11WindowSystem::ShowWindow(WindowHandle window, quint32 command)
{
    if (!InClientList(window))
        return false;
    FollowWindow(window);
    const quint32 before = ShowStateOf(window);
    const QVector<quint32> states = Cardinals(window, NetWmState);
    const bool wasMaximized = states.contains(A(NetWmStateMaximizedVert)) && states.contains(A(NetWmStateMaximizedHorz));
    PlatformRect rectBefore;
    GetWindowRect(window, rectBefore);
    quint32 wanted = before;
    switch (command) {
    case kShowNormal:
        wanted = kShowNormal;
        if (before == kShowMinimized) {
            // Removing HIDDEN maps the window without activating it (mapping it would).
            SendRootMessage(window, NetWmState, kStateRemove, A(NetWmStateHidden), 0, kSourcePager);
        }
        SendRootMessage(window, NetWmState, kStateRemove, A(NetWmStateMaximizedVert), A(NetWmStateMaximizedHorz),
                        kSourcePager);
        break;
    case kShowMinimized:
    case kMinimize: {
        wanted = kShowMinimized;
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = window;
        m.type = A(WmChangeState);
        m.data.data32[0] = kIconicState;
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&m));
        break;
    }
    case kShowMaximized:
        wanted = kShowMaximized;
        if (before == kShowMinimized)
            SendRootMessage(window, NetWmState, kStateRemove, A(NetWmStateHidden), 0, kSourcePager);
        SendRootMessage(window, NetWmState, kStateAdd, A(NetWmStateMaximizedVert), A(NetWmStateMaximizedHorz),
                        kSourcePager);
        break;
    default:
        break;
    }
    // Entering or leaving the maximised state also moves the frame, a little after the state changed.
    const bool resizes = wanted != kShowMinimized && wasMaximized != (wanted == kShowMaximized);
    if (wanted != before || resizes) {
        AwaitWindowManager(window, Reason::Property,
                           [&] {
                               PlatformRect now;
                               return ShowStateOf(window) == wanted &&
                                      (!resizes || !GetWindowRect(window, now) || now != rectBefore);
                           },
                           kWindowManagerTimeoutMs);
    } else {
        xcb_flush(connection);
    }
    return true;
}

bool X11WindowSystem::BringToFront(WindowHandle window)
{
    if (!InClientList(window))
        return false;
    SendRootMessage(window, NetActiveWindow, kSourcePager, XCB_CURRENT_TIME, 0);
    xcb_flush(connection);
    return true;
}

bool X11WindowSystem::StartProcess(const QString& path)
{
    return StartDetachedExecutable(path);
}

// ---- Screens -------------------------------------------------------------------------------------

QVector<ScreenInfo> X11WindowSystem::Screens()
{
    const auto monitorsCookie = xcb_randr_get_monitors(connection, root, 1);
    const auto clientsCookie =
        xcb_get_property(connection, 0, root, A(NetClientList), XCB_ATOM_WINDOW, 0, 1 << 16);
    Reply<xcb_randr_get_monitors_reply_t> monitors(xcb_randr_get_monitors_reply(connection, monitorsCookie, nullptr));
    Reply<xcb_get_property_reply_t> clients(xcb_get_property_reply(connection, clientsCookie, nullptr));
    PostDrain();

    QVector<ScreenInfo> screens;
    if (monitors) {
        for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem;
             xcb_randr_monitor_info_next(&it)) {
            const QRect g(it.data->x, it.data->y, it.data->width, it.data->height);
            screens.append(ScreenInfo{g, g});
        }
    }
    if (screens.isEmpty()) {
        const QRect g(0, 0, screen->width_in_pixels, screen->height_in_pixels);
        screens.append(ScreenInfo{g, g});
    }

    // Each strut reserves a band along one edge of the root, over a range along that edge. A monitor
    // loses the part of the band inside it when the range overlaps it and the band's inner side lies
    // within it. A band that covers a monitor whole comes from a dock on a monitor further in (struts
    // count from the root's edge), and takes nothing from the monitor it passes over.
    // Ask every client for both strut forms first, then read the answers.
    QVector<xcb_window_t> windows;
    if (clients && clients->format == 32) {
        const auto* w = static_cast<const xcb_window_t*>(xcb_get_property_value(clients.get()));
        windows = QVector<xcb_window_t>(w, w + xcb_get_property_value_length(clients.get()) / 4);
    }
    QVector<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> cookies;
    for (xcb_window_t w : windows)
        cookies.append({xcb_get_property(connection, 0, w, A(NetWmStrutPartial), XCB_ATOM_CARDINAL, 0, 12),
                        xcb_get_property(connection, 0, w, A(NetWmStrut), XCB_ATOM_CARDINAL, 0, 4)});
    const int rootW = screen->width_in_pixels, rootH = screen->height_in_pixels;
    for (const auto& c : cookies) {
        Reply<xcb_get_property_reply_t> partial(xcb_get_property_reply(connection, c.first, nullptr));
        Reply<xcb_get_property_reply_t> plain(xcb_get_property_reply(connection, c.second, nullptr));
        quint32 s[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        if (partial && partial->format == 32 && xcb_get_property_value_length(partial.get()) == 48) {
            memcpy(s, xcb_get_property_value(partial.get()), sizeof s);
        } else if (plain && plain->format == 32 && xcb_get_property_value_length(plain.get()) == 16) {
            memcpy(s, xcb_get_property_value(plain.get()), 16);
            s[4] = 0, s[5] = rootH - 1, s[6] = 0, s[7] = rootH - 1; // left and right: full height
            s[8] = 0, s[9] = rootW - 1, s[10] = 0, s[11] = rootW - 1; // top and bottom: full width
        } else {
            continue;
        }
        // Values from another client: clamp them to the root before any arithmetic.
        const auto size = [](quint32 v, int limit) { return int(qMin<quint32>(v, quint32(limit))); };
        const int left = size(s[0], rootW), right = size(s[1], rootW), top = size(s[2], rootH),
                  bottom = size(s[3], rootH);
        const auto overlaps = [&](quint32 start, quint32 end, int first, int last) {
            return start <= end && qint64(start) <= last && qint64(end) >= first;
        };
        for (ScreenInfo& info : screens) {
            const QRect& g = info.geometry;
            QRect& a = info.available;
            // The first free column or row past the band, or the last one before it.
            if (left > g.left() && left <= g.right() && overlaps(s[4], s[5], g.top(), g.bottom()))
                a.setLeft(qMax(a.left(), left));
            if (rootW - right > g.left() && rootW - right <= g.right() && overlaps(s[6], s[7], g.top(), g.bottom()))
                a.setRight(qMin(a.right(), rootW - right - 1));
            if (top > g.top() && top <= g.bottom() && overlaps(s[8], s[9], g.left(), g.right()))
                a.setTop(qMax(a.top(), top));
            if (rootH - bottom > g.top() && rootH - bottom <= g.bottom() &&
                overlaps(s[10], s[11], g.left(), g.right()))
                a.setBottom(qMin(a.bottom(), rootH - bottom - 1));
        }
    }
    return screens;
}

int X11WindowSystem::PrimaryScreen()
{
    Reply<xcb_randr_get_monitors_reply_t> monitors(
        xcb_randr_get_monitors_reply(connection, xcb_randr_get_monitors(connection, root, 1), nullptr));
    PostDrain();
    if (!monitors)
        return 0;
    int index = 0;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem;
         xcb_randr_monitor_info_next(&it), ++index) {
        if (it.data->primary)
            return index;
    }
    return 0;
}

QImage X11WindowSystem::GrabDesktop(const QRect& area)
{
    if (area.isEmpty())
        return QImage();
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    const QRect visible = area & QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    if (visible.isEmpty())
        return picture;
    Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, visible.x(), visible.y(), visible.width(),
                      visible.height(), ~0u),
        nullptr));
    PostDrain();
    // Root pixels as 32-bit words (depth 24 or 32 on every server we meet); anything else fails.
    const int bytes = xcb_get_image_data_length(image.get());
    if (!image || (image->depth != 24 && image->depth != 32) || bytes != visible.width() * visible.height() * 4)
        return QImage();
    const auto* data = xcb_get_image_data(image.get());
    const int dx = visible.x() - area.x(), dy = visible.y() - area.y();
    for (int row = 0; row < visible.height(); ++row) {
        auto* line = reinterpret_cast<quint32*>(picture.scanLine(dy + row)) + dx;
        const auto* src = reinterpret_cast<const quint32*>(data + size_t(row) * visible.width() * 4);
        for (int col = 0; col < visible.width(); ++col)
            line[col] = 0xFF000000u | src[col];
    }
    return picture;
}

QPoint X11WindowSystem::CursorPosition()
{
    Reply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr));
    PostDrain();
    return pointer ? QPoint(pointer->root_x, pointer->root_y) : QPoint();
}

// ---- Keys ----------------------------------------------------------------------------------------

bool X11WindowSystem::IsKeyDown(int virtualKey)
{
    constexpr int kVkShift = 0x10;
    if (virtualKey == kVkControl || virtualKey == kVkMenu || virtualKey == kVkShift) {
        Reply<xcb_query_pointer_reply_t> pointer(
            xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr));
        PostDrain();
        if (!pointer)
            return false;
        const quint16 bit = virtualKey == kVkControl ? XCB_MOD_MASK_CONTROL
                          : virtualKey == kVkMenu    ? XCB_MOD_MASK_1
                                                     : XCB_MOD_MASK_SHIFT;
        return pointer->mask & bit;
    }
    if (!keySymbols)
        return false;
    Reply<xcb_query_keymap_reply_t> keymap(xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr));
    PostDrain();
    if (!keymap)
        return false;
    for (xcb_keysym_t keysym : KeysymsForVirtualKey(virtualKey)) {
        Reply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(keySymbols, keysym));
        for (const xcb_keycode_t* code = codes.get(); code && *code != XCB_NO_SYMBOL; ++code) {
            if (keymap->keys[*code / 8] & (1 << (*code % 8)))
                return true;
        }
    }
    return false;
}

bool X11WindowSystem::RegisterHotKey(WindowHandle, int id, int modifiers, int virtualKey)
{
    const bool ok = grabber->Register(id, modifiers, virtualKey);
    PostDrain();
    return ok;
}

bool X11WindowSystem::UnregisterHotKey(WindowHandle, int id)
{
    const bool ok = grabber->Unregister(id);
    PostDrain();
    return ok;
}

// ---- Drags of other windows ----------------------------------------------------------------------

bool X11WindowSystem::InstallDragWatcher()
{
    if (!dragWatcher) {
        dragWatcher = std::make_unique<X11DragWatcher>(
            connection, root, [this](xcb_window_t frame) { return DragTargetOf(frame); },
            [this](int kind, const ResizingInfo& info) { emit HookReport(kind, info); });
    }
    // The root's mask of this connection already holds SubstructureNotify (see the constructor).
    const bool started = dragWatcher->Start();
    PostDrain();
    return started;
}

X11DragWatcher::Target X11WindowSystem::DragTargetOf(xcb_window_t frame)
{
    X11DragWatcher::Target target;
    // The managed window is the frame itself (a window manager without frames) or lies inside it.
    const QVector<quint32> clients = Cardinals(root, NetClientList, 1 << 16);
    QVector<xcb_window_t> level{frame};
    for (int depth = 0; depth < 3 && !target.client && !level.isEmpty(); ++depth) {
        QVector<xcb_query_tree_cookie_t> cookies;
        for (xcb_window_t w : level) {
            if (clients.contains(w)) {
                target.client = w;
                break;
            }
            cookies.append(xcb_query_tree(connection, w));
        }
        QVector<xcb_window_t> next;
        for (const auto& cookie : cookies) {
            Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, cookie, nullptr));
            if (tree) {
                const xcb_window_t* children = xcb_query_tree_children(tree.get());
                next += QVector<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
            }
        }
        level = next;
    }
    PostDrain();
    if (!target.client || ProcessIdOf(target.client) == quint32(getpid()))
        return X11DragWatcher::Target();

    // The client's place inside the frame and the frame's decorations stay the same while the
    // frame moves or resizes, so the margins measured once hold for the whole drag.
    const auto frameCookie = xcb_get_geometry(connection, frame);
    const auto clientCookie = xcb_get_geometry(connection, target.client);
    const auto offsetCookie = xcb_translate_coordinates(connection, target.client, frame, 0, 0);
    Extents decoration, shadow;
    ReadExtents(target.client, decoration, shadow);
    Reply<xcb_get_geometry_reply_t> f(xcb_get_geometry_reply(connection, frameCookie, nullptr));
    Reply<xcb_get_geometry_reply_t> c(xcb_get_geometry_reply(connection, clientCookie, nullptr));
    Reply<xcb_translate_coordinates_reply_t> offset(
        xcb_translate_coordinates_reply(connection, offsetCookie, nullptr));
    PostDrain();
    if (!f || !c || !offset)
        return X11DragWatcher::Target();
    // Offsets from the frame's outer corner (outside its border) to the client's area.
    const int left = offset->dst_x + f->border_width;
    const int top = offset->dst_y + f->border_width;
    const int right = f->width + 2 * f->border_width - left - c->width;
    const int bottom = f->height + 2 * f->border_width - top - c->height;
    target.left = left - decoration.left + shadow.left;
    target.top = top - decoration.top + shadow.top;
    target.right = right - decoration.right + shadow.right;
    target.bottom = bottom - decoration.bottom + shadow.bottom;
    return target;
}
