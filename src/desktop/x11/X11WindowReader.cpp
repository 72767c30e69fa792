// Window reads: single queries, and the batch that sends every request before reading any reply.
#include "desktop/x11/X11WindowReader.h"

#include "desktop/x11/X11EventPump.h"
#include "desktop/x11/X11Properties.h"
#include "desktop/x11/X11Reply.h"

#include <QFile>
#include <QSysInfo>

#include <xcb/res.h>

#include <algorithm>
#include <vector>

namespace {
// Read cuts every title to at most this many characters, whichever property it came from.
constexpr int kMaxTitle = 255;
// Read cuts the class name taken from WM_CLASS to at most this many characters; the two fixed
// names for docks and desktops are returned unchanged.
constexpr int kMaxClassName = 63;
// The length asked for when reading a list property of the root, so that a long client list is not
// cut short.
constexpr quint32 kMaxListLength = 1 << 16;

using ResRequest = X11Pending<xcb_res_query_client_ids, xcb_res_query_client_ids_reply>;

// The requests each part of a description needs, sent at construction.
struct TitleRequests
{
    // Two requests: `_NET_WM_NAME` typed as UTF8_STRING, and the older WM_NAME accepted with any
    // type.
    X11PropertyRequest net, wm;
    // Both requests go out here, so that Describe can build many of these before it reads any
    // reply.
    TitleRequests(xcb_connection_t* c, xcb_window_t w, const X11Atoms& a)
        : net(c, uint8_t(0), w, a[NetWmName], a[Utf8String], 0u, quint32(kMaxTitle)),
          wm(c, uint8_t(0), w, xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_GET_PROPERTY_TYPE_ANY), 0u,
             quint32(kMaxTitle))
    {
    }
    // Prefers `_NET_WM_NAME`; only when that gives empty text (missing, wrong type or blank) is
    // WM_NAME used, and an empty result from both stays empty.
    QString Read(const X11Atoms& a)
    {
        QString title = X11Text(net.get(), a[Utf8String]);
        if (title.isEmpty())
            title = X11Text(wm.get(), a[Utf8String]);
        return title.left(kMaxTitle);
    }
};

// Requests `_NET_WM_WINDOW_TYPE` (up to 16 atoms) and WM_CLASS together, so the class needs no
// second round trip.
struct ClassRequests
{
    X11PropertyRequest type, wmClass;
    ClassRequests(xcb_connection_t* c, xcb_window_t w, const X11Atoms& a)
        : type(c, uint8_t(0), w, a[NetWmWindowType], xcb_atom_t(XCB_ATOM_ATOM), 0u, 16u),
          wmClass(c, uint8_t(0), w, xcb_atom_t(XCB_ATOM_WM_CLASS), xcb_atom_t(XCB_ATOM_STRING), 0u, 2048u)
    {
    }
    // The types are checked in the order the window lists them, and the first dock or desktop type
    // wins over WM_CLASS.
    QString Read(const X11Atoms& a)
    {
        // Docks and the desktop stand in for the task bar and the desktop window of the filter.
        for (quint32 t : X11Cardinals(type.get())) {
            if (t == a[NetWmWindowTypeDock])
                return QStringLiteral("Shell_TrayWnd");
            if (t == a[NetWmWindowTypeDesktop])
                return QStringLiteral("Progman");
        }
        // No dock or desktop type: the class from WM_CLASS, as X11ClassOf picks it, cut to
        // kMaxClassName.
        return X11ClassOf(wmClass.get()).left(kMaxClassName);
    }
};

// Geometry, the position of the client's origin on the root, and both extents properties, all sent
// together.
struct RectRequests
{
    X11GeometryRequest geometry;
    X11TranslateRequest translate;
    X11WindowReader::PendingExtents extents;
    // Translating the point (0, 0) of the window to the root gives the client area's top-left
    // corner in root coordinates.
    RectRequests(xcb_connection_t* c, xcb_window_t w, xcb_window_t root, const X11Atoms& a)
        : geometry(c, w), translate(c, w, root, int16_t(0), int16_t(0)), extents(c, w, a)
    {
    }
    // The extents are read first, so frame and shadow are set even when the geometry is missing;
    // rect is left untouched on false.
    bool Read(PlatformRect& rect, X11Extents& frame, X11Extents& shadow)
    {
        extents.Read(frame, shadow);
        // Either reply missing, usually because the window no longer exists, means there is no
        // rectangle to report.
        if (!geometry || !translate)
            return false;
        // The client area in root coordinates, grown by the frame, shrunk by the shadow.
        rect = OuterRect(QRect(translate->dst_x, translate->dst_y, geometry->width, geometry->height), frame,
                         shadow);
        return true;
    }
};

// The process of a window, from three sources asked at once: X-Resource, `_NET_WM_PID` and
// WM_CLIENT_MACHINE.
struct PidRequests
{
    // Declared before res, so it is initialised first and its address is already valid when res
    // sends the request that points at it.
    xcb_res_client_id_spec_t clientId;
    ResRequest res; // not sent when the server has no X-Resource extension
    X11PropertyRequest pid, machine;
    PidRequests(xcb_connection_t* c, xcb_window_t w, const X11Atoms& a, bool hasResources)
        : clientId{w, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID},
          res(hasResources ? ResRequest(c, quint32(1), &clientId) : ResRequest()),
          pid(c, uint8_t(0), w, a[NetWmPid], xcb_atom_t(XCB_GET_PROPERTY_TYPE_ANY), 0u, 1u),
          machine(c, uint8_t(0), w, xcb_atom_t(XCB_ATOM_WM_CLIENT_MACHINE), xcb_atom_t(XCB_GET_PROPERTY_TYPE_ANY),
                  0u, 64u)
    {
    }
    // Checks in this order: another machine gives 0; then the server's answer; then `_NET_WM_PID`;
    // else 0.
    quint32 Read(const X11Atoms& a)
    {
        // A client of another machine (ssh -X) has no process here: a local pid would name the
        // forwarding ssh, or a stranger with the same number.
        if (!X11WindowReader::IsLocalMachine(X11Text(machine.get(), a[Utf8String]), QSysInfo::machineHostName()))
            return 0;
        // The server knows the pid of every local client for sure; the property is the client's
        // own word, and missing from many.
        if (res) {
            for (auto it = xcb_res_query_client_ids_ids_iterator(res.get()); it.rem;
                 xcb_res_client_id_value_next(&it)) {
                // Only a value tagged with the local pid mask and of length 4, the size of one
                // pid, is taken as the pid.
                if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) && it.data->length == 4)
                    return *xcb_res_client_id_value_value(it.data);
            }
        }
        // The property's first cardinal, or 0 when the property is missing or empty.
        const QVector<quint32> value = X11Cardinals(pid.get());
        return value.isEmpty() ? 0 : value.first();
    }
};

// `_NET_WM_STATE` of any type, up to 64 atoms, which is enough for every state atom the reader
// compares.
X11PropertyRequest StateRequest(xcb_connection_t* c, xcb_window_t w, const X11Atoms& a)
{
    return X11PropertyRequest(c, uint8_t(0), w, a[NetWmState], xcb_atom_t(XCB_GET_PROPERTY_TYPE_ANY), 0u, 64u);
}

// A single cardinal; used both for a window's `_NET_WM_DESKTOP` and for the root's
// `_NET_CURRENT_DESKTOP`.
X11PropertyRequest DesktopRequest(xcb_connection_t* c, xcb_window_t w, xcb_atom_t desktop)
{
    return X11PropertyRequest(c, uint8_t(0), w, desktop, xcb_atom_t(XCB_ATOM_CARDINAL), 0u, 1u);
}

// `_NET_WM_DESKTOP` of a window against `_NET_CURRENT_DESKTOP`: either missing, or the window on
// every desktop (0xFFFFFFFF), counts as shown.
bool OnDesktop(const QVector<quint32>& window, const QVector<quint32>& current)
{
    constexpr quint32 kAllDesktops = 0xFFFFFFFF;
    // Examples: window 2 and current 2 give true; window 0xFFFFFFFF and current 1 give true;
    // window 1 and current 3 give false; an unreadable current desktop gives true for every
    // window.
    return window.isEmpty() || current.isEmpty() || window.first() == kAllDesktops || window.first() == current.first();
}

// A root list property of any type, asked at kMaxListLength.
X11PropertyRequest ListRequest(xcb_connection_t* c, xcb_window_t root, xcb_atom_t list)
{
    return X11PropertyRequest(c, uint8_t(0), root, list, xcb_atom_t(XCB_GET_PROPERTY_TYPE_ANY), 0u, kMaxListLength);
}

} // namespace

// Example: "/usr/bin/app (deleted)" with no file of that exact name gives "/usr/bin/app"; whether
// that shorter path exists is not checked.
QString X11WindowReader::ExecutableFromLink(const QString& target)
{
    // The link of a process whose executable was replaced (a package upgrade) ends so; the
    // program now at the path is the one to relaunch.
    const QString deleted = QStringLiteral(" (deleted)");
    // The existence check keeps a path whose real file name happens to end with the suffix.
    if (target.endsWith(deleted) && !QFile::exists(target))
        return target.chopped(deleted.size());
    return target;
}

QString X11WindowReader::ExecutableOfProcess(quint32 pid)
{
    // A pid of 0 gives an empty path without touching /proc; a link that cannot be read also gives
    // an empty path.
    return pid == 0 ? QString() : ExecutableFromLink(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)));
}

// Empty and "localhost" both count as local, so a client that names no machine is treated as
// running here.
bool X11WindowReader::IsLocalMachine(const QString& machine, const QString& host)
{
    if (machine.isEmpty() || machine == QLatin1String("localhost"))
        return true;
    // One side may carry the domain and the other not.
    const QString shortMachine = machine.section(QLatin1Char('.'), 0, 0);
    const QString shortHost = host.section(QLatin1Char('.'), 0, 0);
    // Examples: "box.lan" against "box" matches, because only one of them has a dot and the short
    // names agree; "box.a" against "box.b" does not match, because both have a dot and the full
    // names differ.
    return machine.compare(host, Qt::CaseInsensitive) == 0 ||
           ((machine.contains(QLatin1Char('.')) != host.contains(QLatin1Char('.'))) &&
            shortMachine.compare(shortHost, Qt::CaseInsensitive) == 0);
}

// `_NET_FRAME_EXTENTS` and `_GTK_FRAME_EXTENTS`, four cardinals each, sent at construction.
X11WindowReader::PendingExtents::PendingExtents(xcb_connection_t* c, xcb_window_t w, const X11Atoms& a)
    : frame(c, uint8_t(0), w, a[NetFrameExtents], xcb_atom_t(XCB_ATOM_CARDINAL), 0u, 4u),
      shadow(c, uint8_t(0), w, a[GtkFrameExtents], xcb_atom_t(XCB_ATOM_CARDINAL), 0u, 4u)
{
}

bool X11WindowReader::PendingExtents::Read(X11Extents& f, X11Extents& s)
{
    // Both are reset first, so a missing property leaves default extents and not the caller's old
    // values.
    f = s = X11Extents();
    X11ReadExtents(frame.get(), f);
    X11ReadExtents(shadow.get(), s);
    // The result depends only on whether the frame request got a reply; a missing shadow does not
    // make it false.
    return frame.get() != nullptr;
}

X11WindowReader::X11WindowReader(xcb_connection_t* c, xcb_window_t r, const X11Atoms& a, X11EventPump& p)
    : connection(c), root(r), atoms(a), pump(p)
{
    // An optional extension: asked for on a server without it, the connection would be closed.
    const xcb_query_extension_reply_t* res = xcb_get_extension_data(connection, &xcb_res_id);
    // Checked once here; PidRequests sends its X-Resource query only when this is set.
    hasResources = res && res->present;
}

void X11WindowReader::Observe(const xcb_generic_event_t* event)
{
    // Masking 0x7f drops the bit that marks a sent event, so synthetic events are handled like
    // real ones.
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        // Only marks the cached list stale; IsManaged reads it again when it next needs it.
        if (p->window == root && p->atom == atoms[NetClientList])
            clientsStale = true;
        break;
    }
    case XCB_DESTROY_NOTIFY:
        // Forgetting both entries keeps a later window with a reused id from inheriting this
        // window's normal rectangle or frame.
        normalRects.remove(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
        frames.remove(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
        break;
    default:
        break;
    }
}

void X11WindowReader::StoreClients(const QVector<quint32>& list)
{
    clients = list;
    clientsStale = false;
}

// Example: root children [F1, F2, F3] get ranks 0, 1, 2; negated and sorted ascending, F3's client
// comes first. A client whose frame is not among the children is dropped, and stable_sort keeps
// list order among clients with equal ranks.
QVector<WindowHandle> X11WindowReader::TopLevelWindows()
{
    // The root's children run bottom to top; each client ranks by its frame among them.
    X11TreeRequest tree(connection, root);
    // Both requests are sent before either reply is read.
    X11PropertyRequest list = ListRequest(connection, root, atoms[NetClientList]);
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    QHash<xcb_window_t, int> topLevels;
    topLevels.reserve(count);
    for (int i = 0; i < count; ++i)
        topLevels.insert(children[i], i);
    StoreClients(X11Cardinals(list.get()));
    // The frames are found for the list just stored, and only then are the clients ranked by them.
    FindFrames(clients, topLevels);
    QVector<QPair<int, WindowHandle>> ranked;
    ranked.reserve(clients.size());
    for (quint32 client : clients) {
        // A client with no known frame looks up window 0, which is not a root child, so it is
        // dropped.
        const auto frame = topLevels.constFind(frames.value(client));
        if (frame != topLevels.constEnd())
            ranked.append(qMakePair(-*frame, WindowHandle(client)));
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QVector<WindowHandle> topFirst;
    topFirst.reserve(ranked.size());
    for (const auto& r : ranked)
        topFirst.append(r.second);
    return topFirst;
}

// Walks every unknown client up its parents one level per pass, sending one batch of tree queries
// per level. Example: client C inside D inside F, with F a child of the root: pass 0 reaches D,
// pass 1 reaches F, and pass 2 finds that F's parent is the root and stores F as C's frame.
void X11WindowReader::FindFrames(const QVector<quint32>& list, const QHash<xcb_window_t, int>& topLevels)
{
    // Frames stay while the window manager runs: only new clients (or all, after it was replaced) walk up.
    QVector<QPair<xcb_window_t, xcb_window_t>> walking; // (client, window reached so far)
    for (quint32 client : list) {
        // A frame that is still a child of the root is kept; any other client walks again,
        // starting from itself.
        if (!topLevels.contains(frames.value(client)))
            walking.append(qMakePair(xcb_window_t(client), xcb_window_t(client)));
    }
    // A chain deeper than eight levels stops walking; that client gets no frame and is left out of
    // TopLevelWindows.
    for (int depth = 0; depth < 8 && !walking.isEmpty(); ++depth) {
        std::vector<X11TreeRequest> trees;
        trees.reserve(size_t(walking.size()));
        for (const auto& w : walking)
            trees.emplace_back(connection, w.second);
        QVector<QPair<xcb_window_t, xcb_window_t>> next;
        for (int i = 0; i < walking.size(); ++i) {
            xcb_query_tree_reply_t* tree = trees[size_t(i)].get();
            if (!tree || tree->parent == XCB_WINDOW_NONE)
                continue; // gone
            if (tree->parent == root)
                frames.insert(walking[i].first, walking[i].second);
            else
                next.append(qMakePair(walking[i].first, xcb_window_t(tree->parent)));
        }
        walking = next;
    }
}

QVector<quint32> X11WindowReader::States(xcb_window_t window)
{
    // Window 0 gives an empty list without sending a request.
    return window == 0 ? QVector<quint32>() : X11Cardinals(StateRequest(connection, window, atoms).get());
}

bool X11WindowReader::IsManaged(xcb_window_t window)
{
    if (window == 0)
        return false;
    if (!clientsStale)
        pump.CatchUp(); // a change announced a moment ago marks the list stale
    if (clientsStale)
        StoreClients(X11Cardinals(ListRequest(connection, root, atoms[NetClientList]).get()));
    // The list is either the cached one, known to be current, or one read just now.
    return clients.contains(window);
}

bool X11WindowReader::IsOnCurrentDesktop(xcb_window_t window)
{
    X11PropertyRequest desktop = DesktopRequest(connection, window, atoms[NetWmDesktop]);
    X11PropertyRequest current = DesktopRequest(connection, root, atoms[NetCurrentDesktop]);
    // Both requests are out before either reply is read.
    return OnDesktop(X11Cardinals(desktop.get()), X11Cardinals(current.get()));
}

QString X11WindowReader::Title(xcb_window_t window)
{
    return window == 0 ? QString() : TitleRequests(connection, window, atoms).Read(atoms);
}

QString X11WindowReader::ClassName(xcb_window_t window)
{
    return window == 0 ? QString() : ClassRequests(connection, window, atoms).Read(atoms);
}

bool X11WindowReader::ReadExtents(xcb_window_t window, X11Extents& frame, X11Extents& shadow)
{
    return PendingExtents(connection, window, atoms).Read(frame, shadow);
}

bool X11WindowReader::OuterRect(xcb_window_t window, PlatformRect& rect, X11Extents& frame, X11Extents& shadow)
{
    if (window == 0)
        return false;
    return RectRequests(connection, window, root, atoms).Read(rect, frame, shadow);
}

// HIDDEN wins over the maximised states. Examples: HIDDEN with SHADED, plus both maximised atoms,
// gives maximised; only the vertical maximised atom gives normal.
quint32 X11WindowReader::ShowStateOf(const QVector<quint32>& state) const
{
    // Some window managers mark a shaded window hidden as well; it still shows its title bar.
    if (state.contains(atoms[NetWmStateHidden]) && !state.contains(atoms[NetWmStateShaded]))
        return kShowMinimized;
    if (state.contains(atoms[NetWmStateMaximizedVert]) && state.contains(atoms[NetWmStateMaximizedHorz]))
        return kShowMaximized;
    return kShowNormal;
}

quint32 X11WindowReader::ShowState(xcb_window_t window)
{
    return ShowStateOf(X11Cardinals(StateRequest(connection, window, atoms).get()));
}

// Maps each atom of kStateAtoms found in the state to its bit.
quint32 X11WindowReader::WindowStatesOf(const QVector<quint32>& state) const
{
    quint32 bits = 0;
    for (const auto& [bit, atom] : kStateAtoms) {
        if (state.contains(atoms[atom]))
            bits |= bit;
    }
    const quint32 both = kStateMaximizedVert | kStateMaximizedHorz;
    // Both maximised bits together are cleared, because ShowStateOf reports a full maximise, so
    // only a half-maximised window keeps one of them. Example: vertical alone stays; vertical and
    // horizontal both vanish.
    return (bits & both) == both ? bits & ~both : bits;
}

quint32 X11WindowReader::WindowStates(xcb_window_t window)
{
    return WindowStatesOf(States(window));
}

bool X11WindowReader::IsMaximized(xcb_window_t window)
{
    const QVector<quint32> state = X11Cardinals(StateRequest(connection, window, atoms).get());
    // The same test ShowStateOf uses for maximised, but here HIDDEN does not hide the maximised
    // state.
    return state.contains(atoms[NetWmStateMaximizedVert]) && state.contains(atoms[NetWmStateMaximizedHorz]);
}

// A non-maximised window, minimised ones included, both reports and remembers its current
// rectangle. A maximised one reports the last remembered rectangle, or its current one when none
// is known.
void X11WindowReader::FillPlacement(xcb_window_t window, const PlatformRect& rect, quint32 showCmd,
                                    WindowPlacement& placement)
{
    placement.length = WindowPlacement::kLength;
    placement.flags = 0;
    placement.showCmd = showCmd;
    // Neither position is known on X11, so both are reported as (-1, -1).
    placement.ptMinPosition = PlatformPoint{-1, -1};
    placement.ptMaxPosition = PlatformPoint{-1, -1};
    // The window manager does not publish the rectangle a maximised window returns to: the last
    // normal rectangle this program saw stands in for it.
    if (showCmd == kShowMaximized)
        placement.rcNormalPosition = normalRects.value(window, rect);
    else
        normalRects.insert(window, placement.rcNormalPosition = rect);
}

// The state request is sent before the rectangle replies are read, so the whole placement costs
// one round trip.
bool X11WindowReader::Placement(xcb_window_t window, WindowPlacement& placement)
{
    if (window == 0)
        return false;
    RectRequests rectRequests(connection, window, root, atoms);
    X11PropertyRequest state = StateRequest(connection, window, atoms);
    PlatformRect rect;
    X11Extents frame, shadow;
    if (!rectRequests.Read(rect, frame, shadow))
        return false;
    FillPlacement(window, rect, ShowStateOf(X11Cardinals(state.get())), placement);
    return true;
}

bool X11WindowReader::IsResizable(xcb_window_t window)
{
    if (window == 0)
        return false;
    // WM_NORMAL_HINTS as WM_SIZE_HINTS, 18 cardinals, which is the full ICCCM size-hints
    // structure.
    X11PropertyRequest hints(connection, uint8_t(0), window, xcb_atom_t(XCB_ATOM_WM_NORMAL_HINTS),
                             xcb_atom_t(XCB_ATOM_WM_SIZE_HINTS), 0u, 18u);
    // The geometry is asked for only to tell, when there are no hints, whether the window exists.
    X11GeometryRequest geometry(connection, window);
    X11SizeHints sizeHints;
    // No hints at all: resizable, as long as the window exists.
    if (!X11ReadSizeHints(hints.get(), sizeHints))
        return geometry.get() != nullptr;
    return IsResizableUnder(sizeHints);
}

quint32 X11WindowReader::ProcessId(xcb_window_t window)
{
    // Window 0 gives pid 0 without sending a request.
    return window == 0 ? 0 : PidRequests(connection, window, atoms, hasResources).Read(atoms);
}

QVector<WindowDescription> X11WindowReader::Describe(const QVector<WindowHandle>& windows)
{
    // Every request of every window first, then every reply: one round trip for all of them.
    struct Requests
    {
        TitleRequests title;
        ClassRequests className;
        RectRequests rect;
        X11PropertyRequest state;
        PidRequests pid;
        X11PropertyRequest desktop;
    };
    X11PropertyRequest clientList = ListRequest(connection, root, atoms[NetClientList]);
    X11PropertyRequest currentDesktop = DesktopRequest(connection, root, atoms[NetCurrentDesktop]);
    std::vector<std::unique_ptr<Requests>> requests;
    requests.reserve(size_t(windows.size()));
    for (WindowHandle w : windows) {
        const xcb_window_t window = xcb_window_t(w);
        // Window 0 gets no requests; its description carries only the handle and the placement
        // length.
        requests.push_back(window == 0 ? nullptr
                                       : std::unique_ptr<Requests>(new Requests{
                                             TitleRequests(connection, window, atoms),
                                             ClassRequests(connection, window, atoms),
                                             RectRequests(connection, window, root, atoms),
                                             StateRequest(connection, window, atoms),
                                             PidRequests(connection, window, atoms, hasResources),
                                             DesktopRequest(connection, window, atoms[NetWmDesktop])}));
    }
    // Reading the client list here also refreshes the cache that IsManaged uses.
    StoreClients(X11Cardinals(clientList.get()));
    const QVector<quint32> current = X11Cardinals(currentDesktop.get());

    QVector<WindowDescription> descriptions;
    descriptions.reserve(windows.size());
    for (int i = 0; i < windows.size(); ++i) {
        WindowDescription d;
        d.handle = windows[i];
        d.placement.length = WindowPlacement::kLength;
        if (Requests* r = requests[size_t(i)].get()) {
            const xcb_window_t window = xcb_window_t(d.handle);
            // Example: a client on desktop 3 while desktop 1 is shown is neither visible nor shown
            // here, but elsewhere; a window that is not a client is neither visible nor elsewhere.
            const bool here = OnDesktop(X11Cardinals(r->desktop.get()), current);
            d.visible = clients.contains(window) && here;
            d.elsewhere = clients.contains(window) && !here;
            d.title = r->title.Read(atoms);
            d.className = r->className.Read(atoms);
            X11Extents frame, shadow;
            const QVector<quint32> states = X11Cardinals(r->state.get());
            // The placement is filled only when the rectangle could be read; otherwise it keeps
            // just its length.
            if (r->rect.Read(d.rect, frame, shadow))
                FillPlacement(window, d.rect, ShowStateOf(states), d.placement);
            d.states = WindowStatesOf(states);
            d.processId = r->pid.Read(atoms);
            // The path comes from /proc, so it is empty for pid 0, including a client of another
            // machine.
            d.executablePath = ExecutableOfProcess(d.processId);
        }
        descriptions.append(d);
    }
    return descriptions;
}
