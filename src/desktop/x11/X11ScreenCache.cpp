// Reading the monitors, the docks' struts and the window manager's work area, and noticing when
// they change.
#include "desktop/x11/X11ScreenCache.h"

#include "desktop/x11/X11EventPump.h"
#include "desktop/x11/X11FrameArithmetic.h"
#include "desktop/x11/X11Properties.h"
#include "desktop/x11/X11Reply.h"

#include <xcb/randr.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {
using MonitorsRequest = X11Pending<xcb_randr_get_monitors, xcb_randr_get_monitors_reply>;
using AttributesRequest = X11Pending<xcb_get_window_attributes, xcb_get_window_attributes_reply>;
using AtomRequest = X11Pending<xcb_intern_atom, xcb_intern_atom_reply>;

// Values from other clients: clamped to the root before any arithmetic.
int Clamped(quint32 value, int limit)
{
    return int(qMin<quint32>(value, quint32(qMax(0, limit))));
}
} // namespace

QVector<quint32> WorkAreaBeyondStruts(const QRect& workArea, const QVector<QVector<quint32>>& struts, QSize root)
{
    // Some window managers publish an area reaching past the root: only its part on the root counts.
    const QRect area = workArea & QRect(QPoint(0, 0), root);
    if (area.isEmpty())
        return {};
    // What the struts reserve from each edge of the root, whatever their spans.
    int left = 0, right = 0, top = 0, bottom = 0;
    for (const QVector<quint32>& s : struts) {
        if (s.size() != 12)
            continue;
        left = qMax(left, Clamped(s[0], root.width()));
        right = qMax(right, Clamped(s[1], root.width()));
        top = qMax(top, Clamped(s[2], root.height()));
        bottom = qMax(bottom, Clamped(s[3], root.height()));
    }
    const int areaLeft = area.left(), areaTop = area.top();
    const int areaRight = root.width() - 1 - area.right(), areaBottom = root.height() - 1 - area.bottom();
    if (areaLeft <= left && areaRight <= right && areaTop <= top && areaBottom <= bottom)
        return {};
    const quint32 lastX = quint32(root.width() - 1), lastY = quint32(root.height() - 1);
    return {quint32(areaLeft > left ? areaLeft : 0),     quint32(areaRight > right ? areaRight : 0),
            quint32(areaTop > top ? areaTop : 0),        quint32(areaBottom > bottom ? areaBottom : 0),
            0, lastY, 0, lastY, 0, lastX, 0, lastX};
}

bool MonitorInWorkArea(const QRect& monitor, const QVector<QRect>& monitors, const QRect& workArea,
                       const QVector<QVector<quint32>>& struts, QSize root)
{
    // What the window manager keeps free beyond the docks' bands, as a rectangle on the root.
    const QVector<quint32> beyond = WorkAreaBeyondStruts(workArea, struts, root);
    if (beyond.isEmpty())
        return true;
    const QRect own{QPoint(int(beyond[0]), int(beyond[2])),
                    QPoint(root.width() - 1 - int(beyond[1]), root.height() - 1 - int(beyond[3]))};
    if (own.isEmpty() || own.intersects(monitor))
        return true;
    return std::none_of(monitors.begin(), monitors.end(), [&](const QRect& m) { return own.intersects(m); });
}

X11ScreenCache::X11ScreenCache(xcb_connection_t* c, xcb_screen_t* s, const X11Atoms& a, X11EventPump& p,
                               std::function<void(xcb_window_t)> followClient)
    : connection(c), screen(s), atoms(a), pump(p), follow(std::move(followClient))
{
    AtomRequest currentDesktop(connection, uint8_t(0), uint16_t(20), "_NET_CURRENT_DESKTOP");
    currentDesktopAtom = currentDesktop ? currentDesktop->atom : XCB_NONE;
    if (const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
        randr && randr->present) {
        randrEventBase = randr->first_event;
        xcb_randr_select_input(connection, screen->root,
                               XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                                   XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE | XCB_RANDR_NOTIFY_MASK_RESOURCE_CHANGE);
    }
}

void X11ScreenCache::Observe(const xcb_generic_event_t* event)
{
    const quint8 type = event->response_type & 0x7f;
    if (randrEventBase != 0 &&
        (type == randrEventBase + XCB_RANDR_SCREEN_CHANGE_NOTIFY || type == randrEventBase + XCB_RANDR_NOTIFY)) {
        stale = true;
        return;
    }
    switch (type) {
    case XCB_CONFIGURE_NOTIFY: {
        // The root's own size; monitors set by hand announce themselves this way too.
        const auto* c = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (c->window == screen->root)
            stale = true;
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        // Docks come and go with the client list; a strut can change on any client. Each desktop
        // has a work area of its own.
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if ((p->window == screen->root && (p->atom == atoms[NetClientList] || p->atom == atoms[NetWorkarea] ||
                                           p->atom == currentDesktopAtom)) ||
            p->atom == atoms[NetWmStrutPartial] || p->atom == atoms[NetWmStrut])
            stale = true;
        break;
    }
    case XCB_CREATE_NOTIFY: {
        // A panel the window manager does not list is one of the root's children.
        const auto* c = reinterpret_cast<const xcb_create_notify_event_t*>(event);
        if (c->parent == screen->root)
            stale = true;
        break;
    }
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_DESTROY_NOTIFY: {
        // Map, unmap and destroy events share the layout of their first fields.
        const auto* m = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        if (strutHolders.contains(m->window)) {
            stale = true;
            if (type == XCB_DESTROY_NOTIFY)
                strutHolders.remove(m->window);
        }
        break;
    }
    default:
        break;
    }
}

const QVector<ScreenInfo>& X11ScreenCache::Screens()
{
    if (!stale)
        pump.CatchUp(); // a change announced a moment ago marks the cache stale
    if (stale)
        Refresh();
    return screens;
}

int X11ScreenCache::PrimaryScreen()
{
    Screens();
    return primary;
}

void X11ScreenCache::Refresh()
{
    // Marked fresh first: a change announced while reading marks it stale again.
    stale = false;
    // Without RandR (an optional extension; asking would close the connection) the root is one monitor.
    MonitorsRequest monitors = randrEventBase != 0 ? MonitorsRequest(connection, screen->root, uint8_t(1))
                                                   : MonitorsRequest();
    X11PropertyRequest clientList(connection, uint8_t(0), screen->root, atoms[NetClientList],
                                  xcb_atom_t(XCB_ATOM_WINDOW), 0u, quint32(1 << 16));
    X11PropertyRequest workArea(connection, uint8_t(0), screen->root, atoms[NetWorkarea],
                                xcb_atom_t(XCB_ATOM_CARDINAL), 0u, quint32(1 << 12));
    X11PropertyRequest desktop(connection, uint8_t(0), screen->root, currentDesktopAtom,
                               xcb_atom_t(XCB_ATOM_CARDINAL), 0u, 1u);
    X11TreeRequest tree(connection, screen->root);
    screens.clear();
    primary = 0;
    if (monitors) {
        int index = 0;
        bool primaryFound = false;
        for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem;
             xcb_randr_monitor_info_next(&it), ++index) {
            const QRect g(it.data->x, it.data->y, it.data->width, it.data->height);
            screens.append(ScreenInfo{g, g});
            if (it.data->primary && !primaryFound) {
                primary = index;
                primaryFound = true;
            }
        }
    }
    const QSize root(screen->width_in_pixels, screen->height_in_pixels);
    if (screens.isEmpty())
        screens.append(ScreenInfo{QRect(QPoint(0, 0), root), QRect(QPoint(0, 0), root)});

    // Ask every listed client and every child of the root for both strut forms first, then read
    // the answers. Each window's property changes are selected first, so that a strut set after
    // this read is announced. A child of the root counts while it is shown: a panel that hides
    // gives its band back.
    const QVector<quint32> clients = X11Cardinals(clientList.get());
    QVector<xcb_window_t> windows(clients.begin(), clients.end());
    const qsizetype listed = windows.size();
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0, n = xcb_query_tree_children_length(tree.get()); i < n; ++i) {
            if (!clients.contains(children[i]))
                windows.append(children[i]);
        }
    }
    struct Request
    {
        X11PropertyRequest partial, plain;
        AttributesRequest attributes;
    };
    std::vector<Request> requests;
    requests.reserve(size_t(windows.size()));
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const xcb_window_t w = windows[i];
        follow(w);
        requests.push_back(Request{
            X11PropertyRequest(connection, uint8_t(0), w, atoms[NetWmStrutPartial], xcb_atom_t(XCB_ATOM_CARDINAL),
                               0u, 12u),
            X11PropertyRequest(connection, uint8_t(0), w, atoms[NetWmStrut], xcb_atom_t(XCB_ATOM_CARDINAL), 0u, 4u),
            i < listed ? AttributesRequest() : AttributesRequest(connection, w)});
    }
    QVector<QVector<quint32>> struts;
    strutHolders.clear();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        Request& r = requests[size_t(i)];
        QVector<quint32> strut = X11Cardinals(r.partial.get());
        if (strut.size() != 12)
            strut = WidenStrut(X11Cardinals(r.plain.get()), root);
        if (strut.isEmpty())
            continue;
        if (i >= listed) {
            strutHolders.insert(windows[i]);
            if (!r.attributes || r.attributes->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
        }
        struts.append(strut);
    }

    // The window manager's work area of the current desktop (four values per desktop).
    const QVector<quint32> areas = X11Cardinals(workArea.get());
    const QVector<quint32> current = X11Cardinals(desktop.get());
    const qsizetype index = current.isEmpty() ? 0 : qsizetype(current.first());
    if (areas.size() >= 4) {
        const qsizetype at = 4 * (index >= 0 && 4 * index + 4 <= areas.size() ? index : 0);
        const QRect area(Clamped(areas[at], root.width()), Clamped(areas[at + 1], root.height()),
                         Clamped(areas[at + 2], root.width() + 1), Clamped(areas[at + 3], root.height() + 1));
        // Monitors the window manager does not use leave the list; the primary one keeps its
        // place, or the first one left takes it.
        QVector<QRect> monitors;
        for (const ScreenInfo& s : std::as_const(screens))
            monitors.append(s.geometry);
        QVector<ScreenInfo> used;
        int usedPrimary = 0;
        for (int i = 0; i < screens.size(); ++i) {
            if (!MonitorInWorkArea(monitors[i], monitors, area, struts, root))
                continue;
            if (i == primary)
                usedPrimary = int(used.size());
            used.append(screens[i]);
        }
        screens = used;
        primary = usedPrimary;
        const QVector<quint32> beyond = WorkAreaBeyondStruts(area, struts, root);
        if (!beyond.isEmpty())
            struts.append(beyond);
    }
    ClipWorkAreas(screens, struts, root);
}
