// Reading the monitors and the docks' struts, and noticing when they change.
#include "desktop/x11/X11ScreenCache.h"

#include "desktop/x11/X11EventPump.h"
#include "desktop/x11/X11FrameArithmetic.h"
#include "desktop/x11/X11Properties.h"
#include "desktop/x11/X11Reply.h"

#include <xcb/randr.h>

#include <utility>
#include <vector>

namespace {
using MonitorsRequest = X11Pending<xcb_randr_get_monitors, xcb_randr_get_monitors_reply>;
}

X11ScreenCache::X11ScreenCache(xcb_connection_t* c, xcb_screen_t* s, const X11Atoms& a, X11EventPump& p,
                               std::function<void(xcb_window_t)> followClient)
    : connection(c), screen(s), atoms(a), pump(p), follow(std::move(followClient))
{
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
        // Docks come and go with the client list; a strut can change on any client.
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if ((p->window == screen->root && (p->atom == atoms[NetClientList] || p->atom == atoms[NetWorkarea])) ||
            p->atom == atoms[NetWmStrutPartial] || p->atom == atoms[NetWmStrut])
            stale = true;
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

    // Ask every client for both strut forms first, then read the answers. Each client's property
    // changes are selected first, so that a strut set after this read is announced.
    const QVector<quint32> clients = X11Cardinals(clientList.get());
    std::vector<std::pair<X11PropertyRequest, X11PropertyRequest>> requests;
    requests.reserve(size_t(clients.size()));
    for (xcb_window_t w : clients) {
        follow(w);
        requests.emplace_back(
            X11PropertyRequest(connection, uint8_t(0), w, atoms[NetWmStrutPartial], xcb_atom_t(XCB_ATOM_CARDINAL),
                               0u, 12u),
            X11PropertyRequest(connection, uint8_t(0), w, atoms[NetWmStrut], xcb_atom_t(XCB_ATOM_CARDINAL), 0u, 4u));
    }
    QVector<QVector<quint32>> struts;
    for (auto& [partial, plain] : requests) {
        QVector<quint32> strut = X11Cardinals(partial.get());
        if (strut.size() != 12)
            strut = WidenStrut(X11Cardinals(plain.get()), root);
        if (!strut.isEmpty())
            struts.append(strut);
    }
    ClipWorkAreas(screens, struts, root);
}
