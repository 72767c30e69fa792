// The compositing manager's selection: read once, then followed through XFixes selection events
// (a new owner, the owner's window destroyed, its client gone) and the MANAGER announcement that a
// new owner sends to the root.
#include "desktop/x11/X11CompositorWatch.h"

#include "desktop/x11/X11Reply.h"

#include <QByteArray>

#include <xcb/xfixes.h>

X11CompositorWatch::X11CompositorWatch(xcb_connection_t* c, xcb_window_t r, int screenNumber, Reporter reporter)
    : connection(c), root(r), report(std::move(reporter))
{
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screenNumber);
    X11Pending<xcb_intern_atom, xcb_intern_atom_reply> cm(connection, uint8_t(0), uint16_t(name.size()),
                                                          name.constData());
    X11Pending<xcb_intern_atom, xcb_intern_atom_reply> manager(connection, uint8_t(0), uint16_t(7), "MANAGER");
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    // The server answers XFixes requests of a client only after it has told its version.
    using VersionRequest = X11Pending<xcb_xfixes_query_version, xcb_xfixes_query_version_reply>;
    VersionRequest version;
    if (xfixes && xfixes->present)
        version = VersionRequest(connection, uint32_t(XCB_XFIXES_MAJOR_VERSION), uint32_t(XCB_XFIXES_MINOR_VERSION));
    selection = cm ? cm->atom : XCB_NONE;
    managerAtom = manager ? manager->atom : XCB_NONE;
    if (version.get() && version->major_version >= 1 && selection != XCB_NONE) {
        xfixesEvent = xfixes->first_event;
        xcb_xfixes_select_selection_input(connection, root, selection,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    }
    // Read after asking for the changes: a change in between is then reported as well.
    ReadOwner();
}

void X11CompositorWatch::HandleEvent(const xcb_generic_event_t* event)
{
    const uint8_t type = event->response_type & 0x7f;
    if (xfixesEvent != 0 && type == uint8_t(xfixesEvent + XCB_XFIXES_SELECTION_NOTIFY)) {
        if (reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event)->selection == selection)
            ReadOwner();
    } else if (type == XCB_CLIENT_MESSAGE) {
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (m->window == root && m->type == managerAtom && m->format == 32 && m->data.data32[1] == selection)
            ReadOwner();
    }
}

void X11CompositorWatch::ReadOwner()
{
    X11Pending<xcb_get_selection_owner, xcb_get_selection_owner_reply> owner(connection, selection);
    const bool now = selection != XCB_NONE && owner.get() && owner->owner != XCB_NONE;
    if (now == running)
        return;
    running = now;
    if (report)
        report(running);
}
